// Pool walks shared by the falling enemies of stages 2 and 3.
#include "stages/stage2/pool_actors.h"

#include "platform/platform.h"
#include "stage/stage_frame.h"

EnemyRecord* FirstFreeRecord(EnemyPool& pool) {
  for (auto& e : pool) {
    if (e.active == 0) return &e;
  }
  return nullptr;
}

// The record is drawn at its old y before it moves, so it still shows on the frame it is freed.
void DrawAndFall(EnemyPool& pool, int image, int fall) {
  for (auto& e : pool) {
    if (e.active == 0) continue;
    DrawImage(e.x, e.y, image, 1);
    e.y += fall;
    if (e.y >= kScreenHeight) e.active = 0;
  }
}

bool TouchShip(EnemyPool& pool, const HitBox& box) {
  // Any nonzero playerState skips the whole walk, so no record can hit the ship then.
  if (playerState != 0) return false;
  for (const auto& e : pool) {
    if (e.active != 0 && BoxHolds(box, e, playerX, playerY)) {
      HitPlayer();
      return true;
    }
  }
  return false;
}

void ShootPool(EnemyPool& pool, const HitBox& box, bool hitPoints, int points) {
  for (auto& shot : playerShots) {
    if (shot.active == 0) continue;
    for (auto& e : pool) {
      if (e.active == 0 || !BoxHolds(box, e, shot.x, shot.y)) continue;
      shot.active = 0;
      if (hitPoints) {
        --e.hp;
        // A record that still has hp keeps being tested against this same shot. For example, a
        // record with 4 hp loses one hp to each of four shots and dies on the fourth.
        if (e.hp > 0) continue;
      }
      // The record's x and y stay set after it is freed, so the debris appears where it died.
      score += points;
      e.active = 0;
      PlaySound(hitSound, kPlayOnce, 1);
      SpawnDebris(e.x, e.y);
    }
  }
}
