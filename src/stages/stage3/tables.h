// Stage 3's fixed data: its schedule (one routine for nuggets and slimes, and the second that
// clears the stage) and its kinds of actor, each with the checks it runs on itself.
#pragma once

#include "stage_kit/kinds.h"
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

// Nuggets fall in enemies and are collected, every one the ship overlaps; slimes fall in
// extraEnemies, hurt the ship and die at one shot.
enum Kind { kNugget, kSlime, kKindCount };
inline constexpr ActorKind kKinds[kKindCount] = {
    // images, spawn, motion, hp, size, touch, ship box, shot box, points, sound, debris
    {&nuggetImage1, &nuggetImage2, kTopEdgeSpawn, Fall(6), 0, 64, Touch::Collected, ShipBox(64), {}, 100, &coinSound, false},
    {&slimeImage, &slimeImage, {0, kScreenWidth + 1, 0}, Fall(6), 1, 32, Touch::Hurts, ShipBox(32), ShotBox(32), 300, &hitSound, true},
};
static_assert(KindsAreSound(kKinds), "stage 3's kinds");
static_assert(LastSpawnX(kKinds[kSlime]) == kScreenWidth, "slimes start at x 0 .. 385");

}  // namespace stage3
