// Stage 2: the magnetic pull, arrows, archers, fireballs and bombers, then the second boss,
// whose three phase routines stage 4 uses again.
#pragma once

struct StageDef;
extern const StageDef kStage2;  // what RunStage2 hands the stage frame

struct SpawnRule;

void UpdateArrowRainA();
void UpdateArrowRainB();
void UpdateArchers();
void UpdateFireRainA();
void UpdateFireRainB();
void UpdateBombers();

// The bombers and their fireballs: the waves' bombers, spawned by their schedule row and worth
// 300, or the boss's escort, spawned at any second and worth nothing.
void RunBombers(const SpawnRule& spawn, int killPoints);

void UpdateBoss2Phase1();
void UpdateBoss2Phase2();
void UpdateBoss2Phase3();
