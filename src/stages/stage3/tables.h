// Stage 3's schedule: one routine for nuggets and slimes, and the second that clears the stage.
#pragma once

#include "stage_kit/waves.h"
#include "stages/stage3/stage3.h"

namespace stage3 {

// Nuggets spawn by the window's rule, slimes by their own, with the same limit.
inline constexpr WaveWindow kGoldRush[] = {{6, 104, {100, true, 21, 20}, UpdateGoldAndSlimes}};
inline constexpr SpawnRule kSlimeSpawnRule = {100, true, 41, 20};

// No boss: the stage clears on the first frame past this second, with energy left.
inline constexpr int kClearedAfterSecond = 105;

static_assert(RowsAreSound(kGoldRush), "the last fallers have left before the routine stops");
static_assert(OneQuietSecondBetween(kGoldRush, 6, kClearedAfterSecond + 1), "second 105 is quiet");

}  // namespace stage3
