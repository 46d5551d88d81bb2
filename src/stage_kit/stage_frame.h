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
  bool startsNewGame = false;     // stage 1: shot cooldown 0 before loading, and score, energy and
                                  // extendLevel back to a new game's before the music starts
  bool secretWeapon = false;      // stage 5: the ship fires the alternate shot (shotMode 1)
  bool fastStars = false;         // stage 2: stars three times as fast
  bool keepsBossShots = false;    // stage 3: bossShots is not emptied
  // Stage 2: checks its music and starts it before anything else; gives StageQuit, after a
  // message box, when the music fails.
  int (*checkMusic)() = nullptr;
  void (*setUp)() = nullptr;      // the stage's own start values, after the shared ones
  const int* music = nullptr;     // looped from the start (stage 2's check starts its own)

  // ---- Frame ----------------------------------------------------------------------------------
  WaveSchedule earlyWaves;        // before the ship: stage 1's risers
  void (*pull)() = nullptr;       // after the ship: stage 2's pull
  WaveSchedule waves;
  int bossFromSecond = 0;         // the boss block runs from this stage second on
  bool switchesToBossMusic = false;  // stages 1 and 2: the boss block first stops the stage music
                                     // and starts the boss music (bossMusicOn 0 at the start)
  void (*bossBlock)() = nullptr;
  // Stage 3 has no boss: the clock clears it once stageSeconds is past this (with energy left),
  // without fireworks. 0: the boss's fall clears the stage, after ten clock ticks of fireworks.
  int clearedAfterSecond = 0;
  bool pacedClearPicture = false;  // stage 4: the clear picture's hold starts after the frame's 17 ms
  bool updatesDebris = true;       // stage 5 makes no debris
};

int RunStageFrame(const StageDef& def);

// The boss block of a frame: nothing before def.bossFromSecond, then the boss music switch where
// the stage has one, then the stage's boss.
void RunBossBlock(const StageDef& def);

// The clear of a frame: stage 3's by the clock, the others' sequence once bossPhase is 4. Gives 0
// to go on, or StageCleared once the clear picture has been held.
int ClearStep(const StageDef& def);

// ---- Pieces of the start and the clear -----------------------------------------------------------
void ShowLoadingScreen();             // ClearScreen, "NOW Loading...", FlipScreen
// Empties enemies, extraEnemies, enemyShots, risers and fireworks; bossShots when asked.
void EmptyPools(bool emptyBossShots);
// Start values every stage sets (positions, boss, game-over timer, player state).
// shotMode is set by the frame itself before loading.
void SetStartValues();
// The clear sequence while bossPhase is 4: parks the boss, fireworks, and after ten clock ticks
// the clear picture. Gives 0 or StageCleared. pacedFlip: the picture's hold starts only after the
// frame's 17 ms.
int ClearSequence(bool pacedFlip);
// The clear picture held for five seconds after stopping the given music; gives StageCleared.
int ShowClearPicture(int musicToStop, bool pacedFlip);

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
