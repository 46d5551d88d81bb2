// Bombers and the fireballs they drop (or that fall by themselves), shared by the stages that bring
// them and by the magnet boss's escort: their handles and their kinds.
#pragma once

#include "stage_kit/kinds.h"
#include "stage_kit/stage.h"

// Handles, -1 until a stage loads them (and after a reset: LoadedHandlesReset).
inline int fireballImage = -1;
inline int bomberImage1 = -1, bomberImage2 = -1;  // the frames shown while secondToggle is 0 and 1

namespace bombers {

enum Kind { kFireball, kBomber, kEscortBomber, kKindCount };

// A fireball falls from the top edge or from a bomber and cannot be shot; a bomber sways down and
// takes four hits. The escort's bombers are worth nothing.
inline constexpr ActorKind kKinds[kKindCount] = {
    // images, spawn, motion, hp, size, touch, ship box, shot box, points, sound, debris
    {&fireballImage, &fireballImage, kTopEdgeSpawn, Fall(6), 0, 8, Touch::Hurts, ShipBox(8, 32), {}, 0, nullptr, false},
    {&bomberImage1, &bomberImage2, kCarrierSpawn, SwayDown(1, 1), 4, 64, Touch::Hurts, ShipBox(64), ShotBox(64), 300, &hitSound, true},
    {&bomberImage1, &bomberImage2, kCarrierSpawn, SwayDown(1, 1), 4, 64, Touch::Hurts, ShipBox(64), ShotBox(64), 0, &hitSound, true},
};
static_assert(KindsAreSound(kKinds), "bombers and fireballs");
static_assert(kKinds[kEscortBomber].points == 0 && kKinds[kBomber].points == 300, "only the waves' bombers score");

}  // namespace bombers

// Bombers in enemies and their fireballs in extraEnemies, for a frame: a bomber spawns by the rule,
// and drops a fireball on a roll of 1 in 61 (RunCarriers).
void RunBombers(const SpawnRule& spawn, const ActorKind& bomber);
