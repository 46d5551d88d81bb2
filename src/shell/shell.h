// The game shell: start-up, the chain of scenes and the title screen.
#pragma once

// Runs the whole game as the entry routine does; gives the program's exit code.
int GameMain();

// The entry routine's start-up before its first scene: settings, PlatformInit, the back buffer
// cleared, hiScore 0, then the best score the platform kept from earlier runs (if it keeps one).
// Gives -1 when the platform cannot start, else 0.
int StartUp();

// The chain's decision: which scene follows a scene's result.
enum class Scene { Title, Story, Stage, Ending, End };
struct ChainStep {
  Scene scene;
  int stage;  // the chapter, 1.. for Story and Stage (5 chapters)
};
ChainStep NextScene(ChainStep current, int result);
// How many chapters (a story scene, then its stage) the chain plays before the ending.
int ChapterCount();
// "title", "story1".."story5", "stage1".."stage5", "ending" or "end": for traces and tests.
const char* SceneName(ChainStep step);

int RunTitleScreen();

// Runs one scene routine, then frees the music that no scene plays before loading it again; the
// chain and the headless runner share it.
int RunScene(ChainStep step);
