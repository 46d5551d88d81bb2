// The magnet boss, shared by the stages that bring it: it pulls the ship toward itself, sways
// while slow bullets cross from the sides, and sways again under an escort of bombers.
#pragma once

#include "stage_kit/boss.h"
#include "stage_kit/stage.h"

// Its picture, kept apart from bossImage so that a stage can hold both boss pictures at once; -1
// until a stage loads it (and after a reset: LoadedHandlesReset).
inline int boss2Image = -1;

extern const BossDef kMagnetBoss;

void UpdateBoss2Phase1();
void UpdateBoss2Phase2();
void UpdateBoss2Phase3();
