// Placeholder story scenes until the dialogue engine lands: each scene ends at once.
#include "story/story.h"

int storyMusic = -1;

int RunStory1() { return 0; }
int RunStory2() { return 0; }
int RunStory3() { return 0; }
int RunStory4() { return 0; }
int RunStory5() { return 0; }
int RunEnding() { return 0; }
