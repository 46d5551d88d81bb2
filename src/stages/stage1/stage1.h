// Stage 1: risers, divers, rocks, swayers and gunners on the clock, then the first boss,
// whose three phase routines stage 4 uses again.
#pragma once

int RandomRange(int hi, int lo);

void UpdateRisers();
void UpdateDivers();
void UpdateRocks();
void UpdateSwayers();
void UpdateGunners();

// The waves of the current second (frame step 11) and the boss block (frame step 12).
void Stage1Waves();
void Stage1BossBlock();

void UpdateBoss1Phase1();
void UpdateBoss1Phase2();
void UpdateBoss1Phase3();
