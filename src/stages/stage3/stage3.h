// Stage 3: the gold rush. Nuggets to collect, slimes to avoid or shoot, cleared by the clock.
#pragma once

#include "stage_kit/stage.h"

struct StageDef;
extern const StageDef kStage3;

// Handles, -1 until loaded (and after a reset: LoadedHandlesReset).
inline int nuggetImage1 = -1, nuggetImage2 = -1, slimeImage = -1;
inline int coinSound = -1;

void UpdateGoldAndSlimes();
