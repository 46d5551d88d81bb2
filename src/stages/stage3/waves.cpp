// Stage 3's gold rush: nuggets collected by flying into them, and slimes that hurt the ship and
// can be shot.
#include "platform/platform.h"
#include "stage_kit/fallers.h"
#include "stage_kit/hits.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/tables.h"

using namespace stage3;

namespace {

constexpr int kFallSpeed = 6;
constexpr int kNuggetPoints = 100;
constexpr int kSlimePoints = 300;

constexpr SpawnPoint kNuggetSpawn{0, 354, 0};
constexpr SpawnPoint kSlimeSpawn{0, kScreenWidth + 1, 0};  // x 0 .. 385

constexpr HitBox kNuggetCollectBox = ReachBox(32, 64);
constexpr HitBox kSlimeShipBox = ReachBox(32, 32);
constexpr HitBox kSlimeShotBox = ReachBox(16, 32);

// Every nugget the ship overlaps is collected, however many there are.
void CollectNuggets() {
  if (playerState != 0) return;
  for (auto& e : enemies) {
    if (e.active == 0 || !BoxHolds(kNuggetCollectBox, e.x, e.y, playerX, playerY)) continue;
    e.active = 0;
    score += kNuggetPoints;
    PlaySound(coinSound, kPlayOnce, 1);
  }
}

}  // namespace

void UpdateGoldAndSlimes() {
  if (SpawnRoll(kGoldRush[0].spawn)) SpawnAt(enemies, kNuggetSpawn);
  DrawAndFall(enemies, secondToggle == 0 ? nuggetImage1 : nuggetImage2, kFallSpeed);
  CollectNuggets();
  if (SpawnRoll(kSlimeSpawnRule)) SpawnAt(extraEnemies, kSlimeSpawn);
  DrawAndFall(extraEnemies, slimeImage, kFallSpeed);
  TouchShip(extraEnemies, kSlimeShipBox);
  ShootPool(extraEnemies, kSlimeShotBox, [](EnemyRecord& e) { KillEnemy(e, kSlimePoints, hitSound, true); });
}
