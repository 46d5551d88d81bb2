// Stage 5: one long fight in two bouts against the last boss, with falling and bursting bullets.
#pragma once

struct StageDef;
extern const StageDef kStage5;  // what RunStage5 hands the stage frame

void Stage5BossBlock();
void Stage5BossReturn();
void Stage5BossPhase1();
void Stage5BossPhase3();
void Stage5BossFinal();
