// Stage 5: one long fight in two bouts against the last boss, with falling and bursting bullets.
#pragma once

#include <cstdint>

struct StageDef;
extern const StageDef kStage5;

// Handles, -1 until loaded (and after a reset: LoadedHandlesReset); index 1..5 by bullet colour
// (index 0 unused).
inline int fallingShotImages[6] = {-1, -1, -1, -1, -1, -1};
inline int burstShotImages[6] = {-1, -1, -1, -1, -1, -1};

// The last boss's own state, besides the boss state every boss has.
struct LastBossState {
  int32_t bossDx = 0, bossDy = 0;  // its bounce steps
  bool secondBout = false;         // false in the first bout, true from the start of the second
};
extern LastBossState lastBossState;
inline int32_t& bossDx = lastBossState.bossDx;
inline int32_t& bossDy = lastBossState.bossDy;
inline bool& secondBout = lastBossState.secondBout;

void Stage5BossBlock();
void Stage5BossReturn();
void Stage5BossPhase1();
void Stage5BossPhase3();
void Stage5BossFinal();
