// Hit boxes and the two hit walks every actor routine runs: its actors against the ship, and the
// player's shots against its actors.
#pragma once

#include <cstddef>

#include "stage_kit/player.h"
#include "stage_kit/stage.h"

// Inclusive ranges of the other party's position around an actor's position:
// x + left <= other x <= x + right and y + top <= other y <= y + bottom.
// Every box of the game is one of these, written as data where its actor is.
struct HitBox {
  int left, right, top, bottom;
};

// The boxes most actors have: the ship hits within 32 pixels left of and above the actor's corner,
// a shot within 16, and either as far right and down as the actor is wide and high.
constexpr HitBox ShipBox(int width, int height) { return {-32, width, -32, height}; }
constexpr HitBox ShotBox(int width, int height) { return {-16, width, -16, height}; }
constexpr HitBox ShipBox(int size) { return ShipBox(size, size); }
constexpr HitBox ShotBox(int size) { return ShotBox(size, size); }

// Actors with real positions compare as reals, the others as integers.
template <typename Actor, typename Other>
constexpr bool BoxHolds(const HitBox& box, Actor x, Actor y, Other otherX, Other otherY) {
  return x + box.left <= otherX && otherX <= x + box.right && y + box.top <= otherY && otherY <= y + box.bottom;
}

// Only while the ship flies (kShipFlying): the first active record whose box holds the ship hits
// it (HitPlayer), and no further record is tested. The record stays. True when the ship was hit.
// `box` is a HitBox, or a function giving the box of a record.
template <typename Record, std::size_t N, typename Box>
bool TouchShip(Record (&pool)[N], const Box& box) {
  if (playerState != kShipFlying) return false;
  for (const Record& r : pool) {
    if (r.active != 0 && BoxHolds(ValueFor(box, r), r.x, r.y, playerX, playerY)) {
      HitPlayer();
      return true;
    }
  }
  return false;
}

// Every active player shot against every active record of the pool, both in slot order. A hit
// spends the shot and calls onHit(record), but the walk for that shot goes on over the remaining
// records, so one shot hurts everything it overlaps.
template <typename Record, std::size_t N, typename Box, typename OnHit>
void ShootPool(Record (&pool)[N], const Box& box, OnHit onHit) {
  for (PlayerShot& shot : playerShots) {
    if (shot.active == 0) continue;
    for (Record& r : pool) {
      if (r.active == 0 || !BoxHolds(ValueFor(box, r), r.x, r.y, shot.x, shot.y)) continue;
      shot.active = 0;
      onHit(r);
    }
  }
}
