// Stage 1's five waves: risers, divers, rocks, swayers and gunners, each spawning, drawing,
// moving and testing its own actors once per frame while the clock is in its window.
#include <cmath>

#include "platform/platform.h"
#include "stage/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"

using namespace stage1;

namespace {

// The aim's own value of pi: the degrees it truncates to depend on it.
constexpr double kPi = 3.1415926535;
constexpr int kEnemyShotSpeed = 8;
constexpr int kGunnerMuzzleX = 10;

bool InWindow(Wave w) { return kSchedule[w].first <= stageSeconds && stageSeconds <= kSchedule[w].last; }

// Each roll is drawn only when the conditions before it hold.
bool SpawnRoll(Wave w) {
  const WaveWindow& s = kSchedule[w];
  if (s.needsEnergy && energy < 1) return false;
  if (stageSeconds >= s.spawnBelow) return false;
  return Roll(s.rollRange) == s.rollHit;
}

bool InBox(int px, int py, int x, int y, int reach, int size) {
  return x - reach <= px && px <= x + size && y - reach <= py && py <= y + size;
}

EnemyRecord* FreeEnemy() {
  for (auto& e : enemies) {
    if (e.active == 0) return &e;
  }
  return nullptr;
}

// Takes the first free record and places a kind at its spawn point; null when the pool is full
// (the x roll is then not drawn).
EnemyRecord* SpawnEnemy(Kind k) {
  EnemyRecord* e = FreeEnemy();
  if (!e) return nullptr;
  const ActorKind& a = kKinds[k];
  e->active = 1;
  e->x = a.spawnX + Roll(a.spawnXRange);
  e->y = a.spawnY;
  return e;
}

int AnimationFrame(const ActorKind& a) { return secondToggle == 0 ? *a.image1 : *a.image2; }

// The first active record whose box holds the ship hits it; the actor flies on.
template <class SizeOf>
void TestShip(int reach, SizeOf sizeOf) {
  if (playerState != 0) return;
  for (const auto& e : enemies) {
    if (e.active && InBox(playerX, playerY, e.x, e.y, reach, sizeOf(e))) {
      HitPlayer();
      return;
    }
  }
}

void Kill(EnemyRecord& e, const ActorKind& a) {
  score += a.killScore;
  e.active = 0;
  PlaySound(*a.killSound, kPlayOnce, 1);
  if (a.debris) SpawnDebris(e.x, e.y);
}

// A spent shot walks on over the remaining records: one shot hurts everything it overlaps.
void TestShotsOneHit(Kind k) {
  const ActorKind& a = kKinds[k];
  for (auto& s : playerShots) {
    if (!s.active) continue;
    for (auto& e : enemies) {
      if (e.active && InBox(s.x, s.y, e.x, e.y, a.shotReach, a.size)) {
        s.active = 0;
        Kill(e, a);
      }
    }
  }
}

// Divers, swayers and gunners fall straight (swayers also sway) and end at the bottom edge.
void TestOneHitKind(Kind k) {
  const ActorKind& a = kKinds[k];
  TestShip(a.shipReach, [&](const EnemyRecord&) { return a.size; });
  TestShotsOneHit(k);
}

// ---- Rocks ------------------------------------------------------------------------------------
void WriteRock(EnemyRecord& e, int rockKind, int dx) {
  const ActorKind& a = kKinds[RockKind(rockKind)];
  e.dx = dx;
  e.dy = a.dy;
  e.kind = rockKind;
  e.hp = a.hp;
  e.size = a.size;
}

// Fragments go into the first free records; one that finds none is not made.
void SplitRock(int parentKind, int x, int y) {
  const int childKind = parentKind + 1;
  const int speed = kKinds[RockKind(childKind)].dx;
  const int dxs[2] = {speed, -speed};
  for (int dx : dxs) {
    EnemyRecord* f = FreeEnemy();
    if (!f) continue;
    f->active = 1;
    f->x = x;
    f->y = y;
    WriteRock(*f, childKind, dx);
  }
}

int RockImage(int rockKind) {
  if (rockKind == 1) return rockImage1;
  if (rockKind == 2) return rockImage2;
  if (rockKind == 3) return rockImage3;
  return -1;  // a record that was never a rock: nothing to show
}

// ---- Gunners' fire ----------------------------------------------------------------------------
// Each free bullet record in turn picks a record of enemies at random; the first pick that
// lands on a gunner fires from it. Gives the bullet made, or null.
EnemyShot* FireFromRandomGunner(const EnemyRecord** from) {
  for (auto& b : enemyShots) {
    if (b.active) continue;
    const EnemyRecord& g = enemies[Roll(kEnemyCount)];
    if (g.active) {
      b.x = g.x + kGunnerMuzzleX;
      b.y = g.y;
      b.active = 1;
      *from = &g;
      return &b;
    }
  }
  return nullptr;
}

void StraightFire() {
  const EnemyRecord* g = nullptr;
  if (EnemyShot* b = FireFromRandomGunner(&g)) {
    b->dx = 0;
    b->dy = kEnemyShotSpeed;
  }
}

// The aim runs from the gunner's top-left corner to the ship's, through whole degrees.
void AimedFire() {
  const EnemyRecord* g = nullptr;
  if (EnemyShot* b = FireFromRandomGunner(&g)) {
    double a = Atan2(static_cast<double>(playerY - g->y), static_cast<double>(g->x - playerX));
    int d = static_cast<int>(a * 180 / kPi + 360);
    double r = d * kPi / 180;
    b->dx = static_cast<int>(-kEnemyShotSpeed * Cos(r));
    b->dy = static_cast<int>(kEnemyShotSpeed * Sin(r));
  }
}

void FlyEnemyShots() {
  for (auto& b : enemyShots) {
    if (!b.active) continue;
    b.y += b.dy;
    b.x += b.dx;
    DrawImage(b.x, b.y, enemyShotImage, 1);
    if (b.x <= 0 || b.x >= kScreenWidth || b.y <= 0 || b.y >= kScreenHeight) b.active = 0;
  }
}

}  // namespace

int RandomRange(int hi, int lo) { return lo + Roll(hi - lo + 1); }

void UpdateRisers() {
  const WaveWindow& s = kSchedule[kRisers];
  const ActorKind& a = kKinds[kRiser];
  if (energy >= 1 && stageSeconds < s.spawnBelow && RandomRange(s.rollRange - 1, 0) == s.rollHit) {
    for (auto& r : risers) {
      if (r.active == 0) {
        r.active = 1;
        r.x = a.spawnX + Roll(a.spawnXRange);
        r.y = a.spawnY;
        break;
      }
    }
  }
  for (auto& r : risers) {
    if (!r.active) continue;
    DrawImage(r.x, r.y, *a.image1, 1);
    r.y += a.dy;
    if (r.y <= 0) r.active = 0;
  }
}

void UpdateDivers() {
  const ActorKind& a = kKinds[kDiver];
  if (SpawnRoll(kDivers)) SpawnEnemy(kDiver);
  for (auto& e : enemies) {
    if (!e.active) continue;
    DrawImage(e.x, e.y, AnimationFrame(a), 1);
    e.y += a.dy;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  TestOneHitKind(kDiver);
}

void UpdateRocks() {
  if (SpawnRoll(kRocks)) {
    if (EnemyRecord* e = SpawnEnemy(kLargeRock)) WriteRock(*e, 1, kKinds[kLargeRock].dx);
  }
  for (auto& e : enemies) {
    if (!e.active) continue;
    DrawImage(e.x, e.y, RockImage(e.kind), 1);
    e.x += e.dx;
    e.y += e.dy;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  TestShip(kKinds[kLargeRock].shipReach, [](const EnemyRecord& e) { return e.size; });

  for (auto& s : playerShots) {
    if (!s.active) continue;
    for (auto& e : enemies) {
      if (!e.active || !InBox(s.x, s.y, e.x, e.y, kKinds[kLargeRock].shotReach, e.size)) continue;
      s.active = 0;
      e.hp -= 1;
      if (e.hp > 0) continue;
      // The record is freed before the split, so a fragment may take it over.
      score += kKinds[kLargeRock].killScore;
      e.active = 0;
      PlaySound(rockSound, kPlayOnce, 1);
      if (e.kind == 1 || e.kind == 2) SplitRock(e.kind, e.x, e.y);
    }
  }
}

void UpdateSwayers() {
  const ActorKind& a = kKinds[kSwayer];
  if (SpawnRoll(kSwayers)) {
    if (EnemyRecord* e = SpawnEnemy(kSwayer)) e->step = 0;
  }
  for (auto& e : enemies) {
    if (!e.active) continue;
    DrawImage(e.x, e.y, AnimationFrame(a), 1);
    // The step advances before the lookup: a new swayer first moves by entry 1.
    if (++e.step >= 120) e.step = 0;
    e.x += 2 * swayTable[e.step];
    e.y += a.dy;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  TestOneHitKind(kSwayer);
}

void UpdateGunners() {
  const ActorKind& a = kKinds[kGunner];
  if (SpawnRoll(kGunners)) SpawnEnemy(kGunner);
  for (auto& e : enemies) {
    if (!e.active) continue;
    DrawImage(e.x, e.y, *a.image1, 1);
    e.y += a.dy;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  TestOneHitKind(kGunner);
  // Both fire rolls are drawn in every frame of the window, whatever the clock or energy.
  if (Roll(41) == 10) StraightFire();
  if (Roll(81) == 10) AimedFire();
  FlyEnemyShots();
}

void Stage1Waves() {
  if (InWindow(kDivers)) UpdateDivers();
  if (InWindow(kRocks)) UpdateRocks();
  if (InWindow(kSwayers)) UpdateSwayers();
  if (InWindow(kGunners)) UpdateGunners();
}
