// Stage 2's pull on the ship and its six waves: arrow rain, archers, fire rain and bombers.
#include "platform/platform.h"
#include "stage/stage_frame.h"
#include "stages/stage2/pool_actors.h"
#include "stages/stage2/stage2.h"

namespace {

// One wave: the stage seconds it runs in, the second from which it spawns no more, and its
// spawn roll (a spawn when Roll(rollRange) == rollHit).
struct Wave {
  int first, last;
  int spawnBefore;
  int rollRange, rollHit;
  void (*routine)();
};

constexpr Wave kWaves[] = {
    {6, 34, 30, 21, 20, UpdateArrowRainA},
    {36, 49, 45, 4, 3, UpdateArrowRainB},
    {51, 84, 70, 21, 20, UpdateArchers},
    {86, 114, 110, 21, 20, UpdateFireRainA},
    {116, 134, 130, 11, 3, UpdateFireRainB},
    {136, 179, 165, 21, 20, UpdateBombers},
};
constexpr const Wave& kArrowRainA = kWaves[0];
constexpr const Wave& kArrowRainB = kWaves[1];
constexpr const Wave& kArchers = kWaves[2];
constexpr const Wave& kFireRainA = kWaves[3];
constexpr const Wave& kFireRainB = kWaves[4];
constexpr const Wave& kBombers = kWaves[5];

constexpr bool WavesAreSound() {
  int quietSecond = 5;  // seconds 0 to 5 are quiet
  for (const Wave& w : kWaves) {
    // One quiet second before each window, so the pools have emptied when the next wave opens.
    if (w.first != quietSecond + 1 || w.first > w.last) return false;
    // The last spawn at least five seconds before the window closes.
    if (w.spawnBefore + 4 > w.last) return false;
    if (w.rollHit < 0 || w.rollHit >= w.rollRange) return false;
    quietSecond = w.last + 1;
  }
  return quietSecond == 180;  // the boss block takes over from second 181
}
static_assert(sizeof kWaves / sizeof kWaves[0] == 6, "six waves");
static_assert(WavesAreSound(), "wave windows, spawn limits and rolls");

// Arrows and fireballs, falling or dropped, are small; archers and bombers large.
constexpr HitBox kSmallShipBox{-32, 8, -32, 32};
constexpr HitBox kSmallShotBox{-16, 8, -16, 32};
constexpr HitBox kLargeShipBox{-32, 64, -32, 64};
constexpr HitBox kLargeShotBox{-16, 64, -16, 64};

constexpr int kFallSpeed = 6;  // arrows and fireballs
constexpr int kKillPoints = 300;
constexpr int kLargeHp = 4;

// The roll comes last, so it is drawn only while the wave may still spawn.
bool SpawnRoll(const Wave& w) {
  return stageSeconds < w.spawnBefore && energy >= 1 && Roll(w.rollRange) == w.rollHit;
}

// Falling arrows and fireballs enter at a random column on the top edge.
void SpawnFaller(EnemyPool& pool) {
  EnemyRecord* e = FirstFreeRecord(pool);
  if (e == nullptr) return;
  e->active = 1;
  e->x = Roll(354);
  e->y = 0;
}

// Archers and bombers enter above the window, partly off its left edge at worst.
void SpawnLarge() {
  EnemyRecord* e = FirstFreeRecord(enemies);
  if (e == nullptr) return;
  *e = EnemyRecord{Roll(322) - 64, -128, 0, 1, 64, kLargeHp, 1, 1, 0};
}

// An archer or bomber drops an arrow or fireball. Each free slot of extraEnemies gets one pick
// of a carrier; a pick of an empty record moves on to the next free slot and a new pick.
void DropFromCarrier() {
  for (auto& slot : extraEnemies) {
    if (slot.active != 0) continue;
    const EnemyRecord& carrier = enemies[Roll(kEnemyCount)];
    if (carrier.active == 0) continue;
    slot = EnemyRecord{carrier.x + 32, carrier.y + 32, 0, 2, 8, 1, 1, 1, 0};
    return;
  }
}

void ArrowRain(const Wave& w) {
  if (SpawnRoll(w)) SpawnFaller(enemies);
  DrawAndFall(enemies, arrowImage, kFallSpeed);
  TouchShip(enemies, kSmallShipBox);
  ShootPool(enemies, kSmallShotBox, false, kKillPoints);
}

// Fireballs cannot be shot: shots fly through them.
void FireRain(const Wave& w) {
  if (SpawnRoll(w)) SpawnFaller(enemies);
  DrawAndFall(enemies, fireballImage, kFallSpeed);
  TouchShip(enemies, kSmallShipBox);
}

}  // namespace

void Stage2Pull() {
  if (playerY >= 0) playerY -= 1;
}

void UpdateArrowRainA() { ArrowRain(kArrowRainA); }
void UpdateArrowRainB() { ArrowRain(kArrowRainB); }
void UpdateFireRainA() { FireRain(kFireRainA); }
void UpdateFireRainB() { FireRain(kFireRainB); }

void UpdateArchers() {
  if (SpawnRoll(kArchers)) SpawnLarge();
  DrawAndFall(enemies, archerImage, 1);
  if (Roll(13) == 1) DropFromCarrier();
  if (!TouchShip(enemies, kLargeShipBox)) TouchShip(extraEnemies, kSmallShipBox);
  ShootPool(enemies, kLargeShotBox, true, kKillPoints);
  ShootPool(extraEnemies, kSmallShotBox, false, kKillPoints);
  DrawAndFall(extraEnemies, arrowImage, kFallSpeed);
}

void RunBombers(bool escort) {
  bool spawn = escort ? energy >= 1 && Roll(21) == 20 : SpawnRoll(kBombers);
  if (spawn) SpawnLarge();
  int image = secondToggle == 0 ? bomberImage1 : bomberImage2;
  for (auto& e : enemies) {
    if (e.active == 0) continue;
    DrawImage(e.x, e.y, image, 1);
    // The step advances before the lookup: a new bomber's first sideways step is entry 1.
    ++e.step;
    if (e.step >= 120) e.step = 0;
    e.x += swayTable[e.step];
    e.y += 1;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  if (Roll(61) == 1) DropFromCarrier();
  if (!TouchShip(enemies, kLargeShipBox)) TouchShip(extraEnemies, kSmallShipBox);
  // The boss's escort is worth nothing: only the boss itself scores.
  ShootPool(enemies, kLargeShotBox, true, escort ? 0 : kKillPoints);
  DrawAndFall(extraEnemies, fireballImage, kFallSpeed);
}

void UpdateBombers() { RunBombers(false); }

void Stage2Waves() {
  for (const Wave& w : kWaves) {
    if (w.first <= stageSeconds && stageSeconds <= w.last) w.routine();
  }
}
