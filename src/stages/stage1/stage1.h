// Stage 1: risers, divers, rocks, swayers and gunners on the clock, then the eye boss.
#pragma once

#include "stage_kit/stage.h"

struct StageDef;
extern const StageDef kStage1;

// Handles, -1 until loaded (and after a reset: LoadedHandlesReset).
inline int riserImage = -1;
inline int diverImage1 = -1, diverImage2 = -1;
inline int rockImage1 = -1, rockImage2 = -1, rockImage3 = -1;  // large, medium, small
inline int swayerImage1 = -1, swayerImage2 = -1;
inline int gunnerImage = -1;
inline int rockSound = -1;

void UpdateRisers();
void UpdateDivers();
void UpdateRocks();
void UpdateSwayers();
void UpdateGunners();
