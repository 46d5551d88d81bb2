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

// The bombers and their fireballs. The waves' bombers spawn only before their spawn limit and
// score 300; the boss's escort (escort true) spawns at any second and scores nothing.
void RunBombers(bool escort);

void Stage2Waves();
void Stage2BossBlock();

// The second boss coming down and fighting, without stage 2's music switch: stage 2's boss block
// and stage 4 (once its second boss is up) both run this once per frame.
void UpdateBoss2();

void UpdateBoss2Phase1();
void UpdateBoss2Phase2();
void UpdateBoss2Phase3();
