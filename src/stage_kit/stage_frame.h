// The stage frame every stage is built on: loading screen, start values, the frame loop with its
// HUD, clock, game over and continue, clear sequence and pacing. A stage hands it a StageDef: its
// files and waves as data, its own routines, and named fields for where it differs.
#pragma once

#include "stage_kit/loads.h"
#include "stage_kit/stage.h"
#include "stage_kit/waves.h"

struct StageDef {
  // ---- Start ----------------------------------------------------------------------------------
  LoadTable loads;                // every image and sound in load order, with the quit checks
  bool startsNewGame = false;     // a new game starts here: shot cooldown 0 before loading, and score,
                                  // energy and extendLevel back to a new game's before the music starts
  bool secretWeapon = false;      // the ship fires the alternate shot (shotMode 1)
  bool fastStars = false;         // stars three times as fast
  bool keepsBossShots = false;    // bossShots is not emptied
  // Checks the music and starts it before anything else; gives StageQuit, after a message box,
  // when the music fails.
  int (*checkMusic)() = nullptr;
  void (*setUp)() = nullptr;      // the stage's own start values, after the shared ones
  const int* music = nullptr;     // looped from the start (where checkMusic has not started it)

  // ---- Frame ----------------------------------------------------------------------------------
  WaveSchedule earlyWaves;        // before the ship
  void (*pull)() = nullptr;       // after the ship, whatever its state
  WaveSchedule waves;
  int bossFromSecond = 0;         // the boss block runs from this stage second on
  bool switchesToBossMusic = false;  // the boss block first stops the stage music and starts the
                                     // boss music (bossMusicOn 0 at the start)
  void (*bossBlock)() = nullptr;
  // A stage without a boss: the clock clears it once stageSeconds is past this (with energy left),
  // without fireworks. 0: the boss's fall clears the stage, after ten clock ticks of fireworks.
  int clearedAfterSecond = 0;
  bool pacedClearPicture = false;  // the clear picture's hold starts after the frame's 17 ms
  bool updatesDebris = true;       // false: debris is neither moved nor drawn
};

// Runs a stage from its loading screen to its result (a StageResult: StageCleared, StageRetry,
// StageToTitle or StageQuit).
int RunStageFrame(const StageDef& def);

// The boss block of a frame: nothing before def.bossFromSecond, then the boss music switch where
// the stage has one, then the stage's boss.
void RunBossBlock(const StageDef& def);

// The clear of a frame: by the clock where the stage has no boss, else the sequence once the boss
// is destroyed. Gives 0 to go on, or StageCleared once the clear picture has been held.
int ClearStep(const StageDef& def);

// ---- Pieces of the start and the clear -----------------------------------------------------------
void ShowLoadingScreen();             // ClearScreen, "NOW Loading...", FlipScreen
// Empties enemies, extraEnemies, enemyShots, risers and fireworks; bossShots when asked.
void EmptyPools(bool emptyBossShots);
// Start values every stage sets (positions, boss, game-over timer, player state).
// shotMode is set by the frame itself before loading.
void SetStartValues();
// The clear sequence once the boss is destroyed: parks the boss, fireworks, and after ten clock ticks
// the clear picture. Gives 0 or StageCleared. pacedFlip: the picture's hold starts only after the
// frame's 17 ms.
int ClearSequence(bool pacedFlip);
// The clear picture held for five seconds after stopping the given music; gives StageCleared.
int ShowClearPicture(int musicToStop, bool pacedFlip);
