// Walks over an enemy pool that the falling enemies of stages 2 and 3 share: spawning into the
// first free record, draw-then-fall, the ship's touch test and the shots' test.
#pragma once

#include "stage/stage.h"

using EnemyPool = EnemyRecord[kEnemyCount];

// Inclusive ranges of the other party's position around an actor's position:
// x + left <= other x <= x + right and y + top <= other y <= y + bottom.
struct HitBox {
  int left, right, top, bottom;
};

constexpr bool BoxHolds(const HitBox& box, const EnemyRecord& e, int otherX, int otherY) {
  return e.x + box.left <= otherX && otherX <= e.x + box.right && e.y + box.top <= otherY &&
         otherY <= e.y + box.bottom;
}

// The first record whose active flag is 0, in slot order; null when all are in use.
EnemyRecord* FirstFreeRecord(EnemyPool& pool);

// Draws every active record at its position, then moves it `fall` pixels down and frees it once
// it has reached the bottom edge, so it shows once more on the frame it leaves.
void DrawAndFall(EnemyPool& pool, int image, int fall);

// Only while the ship flies (playerState 0): the first active record whose box holds the ship
// hits it, and nothing else is tested this frame. True when the ship was hit.
bool TouchShip(EnemyPool& pool, const HitBox& box);

// Every active player shot against every active record. A hit spends the shot, but the walk for
// that shot goes on, so one shot hurts everything it overlaps. With hitPoints the record loses
// one hp and dies at 0; otherwise it dies at once. A kill scores `points`, frees the record,
// plays hitSound and leaves debris.
void ShootPool(EnemyPool& pool, const HitBox& box, bool hitPoints, int points);
