// Stage 2's fixed data: the wave schedule (six windows of stage seconds, with the spawn rule of
// each) and its own kinds of actor, each with the checks it runs on itself.
#pragma once

#include "stage_kit/kinds.h"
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

// An arrow falls from the top edge or from an archer and dies at one hit; an archer comes down
// slowly and takes four. (Fireballs and bombers: stages/shared/bombers.h.)
enum Kind { kArrow, kArcher, kKindCount };
inline constexpr ActorKind kKinds[kKindCount] = {
    // images, spawn, motion, hp, size, touch, ship box, shot box, points, sound, debris
    {&arrowImage, &arrowImage, kTopEdgeSpawn, Fall(6), 1, 8, Touch::Hurts, ShipBox(8, 32), ShotBox(8, 32), 300, &hitSound, true},
    {&archerImage, &archerImage, kCarrierSpawn, Fall(1), 4, 64, Touch::Hurts, ShipBox(64), ShotBox(64), 300, &hitSound, true},
};
static_assert(KindsAreSound(kKinds), "stage 2's kinds");

}  // namespace stage2
