// Story scenes: the dialogue engine, the five dialogues and the ending with its staff roll.
#pragma once

int RunStory1();
int RunStory2();
int RunStory3();
int RunStory4();
int RunStory5();
int RunEnding();
