// Stage 2's six waves: arrow rain, archers, fire rain and bombers.
#include "platform/platform.h"
#include "stage_kit/fallers.h"
#include "stage_kit/hits.h"
#include "stage_kit/stage_frame.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/tables.h"

using namespace stage2;

namespace {

// Arrows and fireballs, falling or dropped, are small; archers and bombers large.
constexpr HitBox kSmallShipBox{-32, 8, -32, 32};
constexpr HitBox kSmallShotBox{-16, 8, -16, 32};
constexpr HitBox kLargeShipBox = ReachBox(32, 64);
constexpr HitBox kLargeShotBox = ReachBox(16, 64);

constexpr SpawnPoint kFallerSpawn{0, 354, 0};   // arrows and fireballs: a random column on the top edge
constexpr SpawnPoint kLargeSpawn{-64, 322, -128};  // archers and bombers: partly off the left edge at worst
constexpr int kFallSpeed = 6;  // arrows and fireballs
constexpr int kKillPoints = 300;
constexpr int kLargeHp = 4;

void SpawnLarge() {
  EnemyRecord* e = SpawnAt(enemies, kLargeSpawn);
  if (e == nullptr) return;
  e->dx = 0;
  e->dy = 1;
  e->size = 64;
  e->hp = kLargeHp;
  e->kind = 1;
  e->step = 0;
}

// An archer or bomber drops an arrow or fireball from a carrier picked at random.
void DropFromCarrier() {
  const EnemyRecord* carrier = nullptr;
  if (EnemyRecord* slot = PickCarrier(extraEnemies, enemies, &carrier)) {
    *slot = EnemyRecord{carrier->x + 32, carrier->y + 32, 0, 2, 8, 1, 1, 1, 0};
  }
}

// The ship against the large ones first, and against what they drop only if they missed it.
void TouchShipLargeThenDropped() {
  if (!TouchShip(enemies, kLargeShipBox)) TouchShip(extraEnemies, kSmallShipBox);
}

void KillForPoints(EnemyRecord& e, int points) { KillEnemy(e, points, hitSound, true); }

void ShootLarge(int points) {
  ShootPool(enemies, kLargeShotBox, [points](EnemyRecord& e) {
    --e.hp;
    if (e.hp <= 0) KillForPoints(e, points);
  });
}

void ArrowRain(const WaveWindow& w) {
  if (SpawnRoll(w.spawn)) SpawnAt(enemies, kFallerSpawn);
  DrawAndFall(enemies, arrowImage, kFallSpeed);
  TouchShip(enemies, kSmallShipBox);
  ShootPool(enemies, kSmallShotBox, [](EnemyRecord& e) { KillForPoints(e, kKillPoints); });
}

// Fireballs cannot be shot: shots fly through them.
void FireRain(const WaveWindow& w) {
  if (SpawnRoll(w.spawn)) SpawnAt(enemies, kFallerSpawn);
  DrawAndFall(enemies, fireballImage, kFallSpeed);
  TouchShip(enemies, kSmallShipBox);
}

}  // namespace

void UpdateArrowRainA() { ArrowRain(kWaves[kArrowRainA]); }
void UpdateArrowRainB() { ArrowRain(kWaves[kArrowRainB]); }
void UpdateFireRainA() { FireRain(kWaves[kFireRainA]); }
void UpdateFireRainB() { FireRain(kWaves[kFireRainB]); }

void UpdateArchers() {
  if (SpawnRoll(kWaves[kArchers].spawn)) SpawnLarge();
  DrawAndFall(enemies, archerImage, 1);
  if (Roll(13) == 1) DropFromCarrier();
  TouchShipLargeThenDropped();
  ShootLarge(kKillPoints);
  ShootPool(extraEnemies, kSmallShotBox, [](EnemyRecord& e) { KillForPoints(e, kKillPoints); });
  DrawAndFall(extraEnemies, arrowImage, kFallSpeed);
}

void RunBombers(const SpawnRule& spawn, int killPoints) {
  if (SpawnRoll(spawn)) SpawnLarge();
  const int image = secondToggle == 0 ? bomberImage1 : bomberImage2;
  for (auto& e : enemies) {
    if (e.active == 0) continue;
    DrawImage(e.x, e.y, image, 1);
    AdvanceStep(e.step);
    e.x += swayTable[e.step];
    e.y += 1;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  if (Roll(61) == 1) DropFromCarrier();
  TouchShipLargeThenDropped();
  ShootLarge(killPoints);
  DrawAndFall(extraEnemies, fireballImage, kFallSpeed);
}

void UpdateBombers() { RunBombers(kWaves[kBombers].spawn, kKillPoints); }
