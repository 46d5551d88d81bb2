// Stage 3's gold rush: nuggets collected by flying into them, and slimes that hurt the ship and
// can be shot.
#include "platform/platform.h"
#include "stage/stage_frame.h"
#include "stages/stage2/pool_actors.h"
#include "stages/stage3/stage3.h"

namespace {

// The routine runs from second 6 to 104 and spawns until second 99; the stage clears at 106.
constexpr int kFirstSecond = 6;
constexpr int kLastSecond = 104;
constexpr int kSpawnBefore = 100;
static_assert(kSpawnBefore + 4 <= kLastSecond, "the last fallers have left before the routine stops");

constexpr int kFallSpeed = 6;
constexpr int kNuggetPoints = 100;
constexpr int kSlimePoints = 300;

constexpr HitBox kNuggetCollectBox{-32, 64, -32, 64};
constexpr HitBox kSlimeShipBox{-32, 32, -32, 32};
constexpr HitBox kSlimeShotBox{-16, 32, -16, 32};

// The roll comes last, so it is drawn only while the stage may still spawn.
bool SpawnRoll(int range) { return energy >= 1 && stageSeconds < kSpawnBefore && Roll(range) == 20; }

void SpawnAtTop(EnemyPool& pool, int columns) {
  EnemyRecord* e = FirstFreeRecord(pool);
  if (e == nullptr) return;
  e->active = 1;
  e->x = Roll(columns);
  e->y = 0;
}

// Every nugget the ship overlaps is collected, however many there are.
void CollectNuggets() {
  if (playerState != 0) return;
  for (auto& e : enemies) {
    if (e.active == 0 || !BoxHolds(kNuggetCollectBox, e, playerX, playerY)) continue;
    e.active = 0;
    score += kNuggetPoints;
    PlaySound(coinSound, kPlayOnce, 1);
  }
}

}  // namespace

void UpdateGoldAndSlimes() {
  if (SpawnRoll(21)) SpawnAtTop(enemies, 354);
  DrawAndFall(enemies, secondToggle == 0 ? nuggetImage1 : nuggetImage2, kFallSpeed);
  CollectNuggets();
  if (SpawnRoll(41)) SpawnAtTop(extraEnemies, 386);
  DrawAndFall(extraEnemies, slimeImage, kFallSpeed);
  TouchShip(extraEnemies, kSlimeShipBox);
  ShootPool(extraEnemies, kSlimeShotBox, false, kSlimePoints);
}

void Stage3Waves() {
  if (kFirstSecond <= stageSeconds && stageSeconds <= kLastSecond) UpdateGoldAndSlimes();
}
