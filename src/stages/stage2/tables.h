// Stage 2's wave schedule: six windows of stage seconds, with the spawn rule of each.
#pragma once

#include "stage_kit/waves.h"
#include "stages/stage2/stage2.h"

namespace stage2 {

enum Wave { kArrowRainA, kArrowRainB, kArchers, kFireRainA, kFireRainB, kBombers, kWaveCount };

inline constexpr WaveWindow kWaves[kWaveCount] = {
    {6, 34, {30, true, 21, 20}, UpdateArrowRainA},
    {36, 49, {45, true, 4, 3}, UpdateArrowRainB},
    {51, 84, {70, true, 21, 20}, UpdateArchers},
    {86, 114, {110, true, 21, 20}, UpdateFireRainA},
    {116, 134, {130, true, 11, 3}, UpdateFireRainB},
    {136, 179, {165, true, 21, 20}, UpdateBombers},
};

inline constexpr int kBossFromSecond = 181;

static_assert(RowsAreSound(kWaves), "wave windows, spawn limits and rolls");
static_assert(OneQuietSecondBetween(kWaves, 6, kBossFromSecond),
              "seconds 0 to 5 are quiet, and each window leaves one quiet second before the next");

}  // namespace stage2
