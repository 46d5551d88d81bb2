// Stage 1: risers, divers, rocks, swayers and gunners on the clock, then the first boss, whose
// three phase routines stage 4 uses again.
#pragma once

struct StageDef;
extern const StageDef kStage1;  // what RunStage1 hands the stage frame

void UpdateRisers();
void UpdateDivers();
void UpdateRocks();
void UpdateSwayers();
void UpdateGunners();

void UpdateBoss1Phase1();
void UpdateBoss1Phase2();
void UpdateBoss1Phase3();
