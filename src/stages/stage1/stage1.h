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

// The first boss coming down and fighting, without stage 1's music switch: stage 1's boss block
// and stage 4 (while its first boss is up) both run this once per frame.
void UpdateBoss1();

void UpdateBoss1Phase1();
void UpdateBoss1Phase2();
void UpdateBoss1Phase3();

// ---- Boss bullets (bossShots), shared by the first and second bosses ------------------------------
// Writes the bullet into the first free record; a full pool drops it.
void SpawnBossShot(double x, double y, double vx, double vy, int angle, int fastFrames = 15);
// Moves, draws and retires every active boss bullet: full speed while fastFrames lasts, then
// (vx, vy) / slowdown per frame. mirrored: drawn mirrored with the rotation negated.
void FlyBossShots(double slowdown, bool mirrored);
