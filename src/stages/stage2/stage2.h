// Stage 2: the magnetic pull, arrows, archers, fireballs and bombers, then the second boss,
// whose three phase routines stage 4 uses again.
#pragma once

void Stage2Pull();  // frame step 9
void UpdateArrowRainA();
void UpdateArrowRainB();
void UpdateArchers();
void UpdateFireRainA();
void UpdateFireRainB();
void UpdateBombers();

void Stage2Waves();
void Stage2BossBlock();

void UpdateBoss2Phase1();
void UpdateBoss2Phase2();
void UpdateBoss2Phase3();
