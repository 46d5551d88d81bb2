// Stage 2: the magnetic pull, arrows, archers, fireballs and bombers, then the magnet boss.
#pragma once

#include "stage_kit/stage.h"

struct StageDef;
extern const StageDef kStage2;

// Handles, -1 until loaded (and after a reset: LoadedHandlesReset).
inline int arrowImage = -1, archerImage = -1;

void UpdateArrowRainA();
void UpdateArrowRainB();
void UpdateArchers();
void UpdateFireRainA();
void UpdateFireRainB();
void UpdateBombers();
