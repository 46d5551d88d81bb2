// Stage 4: the eye boss again, and the moment it falls, the magnet boss.
#pragma once

#include <cstdint>

struct StageDef;
extern const StageDef kStage4;

inline int32_t currentBoss = 0;  // 0 while the eye boss is up, 1 while the magnet boss is
