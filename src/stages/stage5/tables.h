// Stage 5's kinds of actor: the bullets that rain from the top edge and the bullets a burst throws,
// each drawn in its record's colour, with the checks they run on themselves.
#pragma once

#include "stage_kit/kinds.h"
#include "stages/stage5/stage5.h"

namespace stage5 {

// Falling and burst bullets share their boxes; shooting one down scores nothing.
constexpr HitBox kBulletShipBox = ShipBox(16);
constexpr HitBox kBulletShotBox = {-48, 16, -48, 16};

enum Kind { kFallingBullet, kBurstBullet, kKindCount };
inline constexpr ActorKind kKinds[kKindCount] = {
    // images, spawn, motion, hp, size, touch, ship box, shot box, points, sound, debris
    {nullptr, nullptr, {0, kScreenWidth + 1, -16}, Fall(6), 1, 16, Touch::Hurts, kBulletShipBox, kBulletShotBox, 0, &hitSound, false},
    {nullptr, nullptr, {}, Flight(Drawn::BeforeMove), 1, 16, Touch::Hurts, kBulletShipBox, kBulletShotBox, 0, &hitSound, false},
};
static_assert(KindsAreSound(kKinds), "stage 5's kinds");
static_assert(LastSpawnX(kKinds[kFallingBullet]) == kScreenWidth, "the rain starts at x 0 .. 385, just above the window");

}  // namespace stage5
