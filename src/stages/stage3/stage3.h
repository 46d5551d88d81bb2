// Stage 3: the gold rush. Nuggets to collect, slimes to avoid or shoot, cleared by the clock.
#pragma once

struct StageDef;
extern const StageDef kStage3;  // what RunStage3 hands the stage frame

void UpdateGoldAndSlimes();
