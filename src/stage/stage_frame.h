// The stage frame every stage is built on: loading screen, start values, the frame loop with its
// HUD, clock, game over and continue, clear sequence and pacing. A stage plugs in through StageDef.
#pragma once

#include "stage/stage.h"

struct StageDef {
  int number;  // 1..5
  // Loads every image and sound of the stage in its order, with its quit tests.
  // Gives 0, or StageQuit when a quit test saw the window closing or Escape.
  int (*load)();
  // After loading: starfield, pool emptying, start values and music. Gives 0 or StageQuit.
  int (*start)();
  void (*early)();        // frame step 7 (stage 1's risers); may be null
  void (*afterPlayer)();  // frame step 9 (stage 2's pull); may be null
  void (*waves)();        // frame step 11; may be null
  void (*bossBlock)();    // frame step 12; may be null
  // Frame step 13. Gives 0 to go on with the frame, or a StageResult to return at once.
  int (*clear)();
  bool updateDebris;      // frame step 14
};

int RunStageFrame(const StageDef& def);

// ---- Pieces the stages compose their load and start routines from ---------------------------------
void ShowLoadingScreen();             // ClearScreen, "NOW Loading...", FlipScreen
bool QuitRequested();                 // the window is closing or Escape is down
// Loads path into handle, releasing what the handle held before (after the new load, so a file
// loaded again on a retry is shared rather than decoded anew).
void ReloadImage(int& handle, const char* path);
void ReloadSound(int& handle, const char* path);
void LoadCommonImages();              // stars, ship, explosion, shot, enemy bullet
// Empties enemies, extraEnemies, enemyShots, risers and fireworks; bossShots when asked.
void EmptyPools(bool emptyBossShots);
// Start values every stage sets (positions, boss, game-over timer, player state).
// shotMode is set by the frame itself before loading.
void SetStartValues();
void StartMusicLooped(int sound);

// The clear sequence while bossPhase is 4: parks the boss, fireworks, and after ten clock ticks
// the clear picture. Gives 0 or StageCleared. pacedFlip: the picture's hold starts only after the
// frame's 17 ms (stage 4).
int ClearSequence(bool pacedFlip);
// The clear picture held for five seconds after stopping the given music; gives StageCleared.
int ShowClearPicture(int musicToStop, bool pacedFlip);
// Boss music switch of stages 1 and 2.
void SwitchToBossMusic();

// ---- Stage-engine actors the frame calls ------------------------------------------------------------
void InitStarfield();
void InitStarfieldFast();
void DrawStarfield();
void UpdatePlayer();
void SpawnDebris(int x, int y);
void UpdateDebris();
void UpdateFireworks();

// ---- The five stages ------------------------------------------------------------------------------
int RunStage1();
int RunStage2();
int RunStage3();
int RunStage4();
int RunStage5();
