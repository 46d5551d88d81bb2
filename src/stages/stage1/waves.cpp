// Stage 1's five waves: risers, divers, rocks, swayers and gunners, each spawning, drawing,
// moving and testing its own actors once per frame while the clock is in its window.
#include <cmath>

#include "platform/platform.h"
#include "stage_kit/fallers.h"
#include "stage_kit/hits.h"
#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"

using namespace stage1;

namespace {

constexpr int kEnemyShotSpeed = 8;
constexpr int kGunnerMuzzleX = 10;

// Null when the pool is full (the x roll is then not drawn).
EnemyRecord* SpawnEnemy(Kind k) { return SpawnAt(enemies, kKinds[k].spawn); }

int AnimationFrame(const ActorKind& a) { return secondToggle == 0 ? *a.image1 : *a.image2; }

// Divers, swayers and gunners: the first record holding the ship hits it and flies on; one hit
// kills.
void TestOneHitKind(Kind k) {
  const ActorKind& a = kKinds[k];
  TouchShip(enemies, a.shipBox);
  ShootPool(enemies, a.shotBox, [&a](EnemyRecord& e) { KillEnemy(e, a.killScore, *a.killSound, a.debris); });
}

// ---- Rocks ------------------------------------------------------------------------------------
void WriteRock(EnemyRecord& e, int rockSize, int dx) {
  const ActorKind& a = kKinds[RockKind(rockSize)];
  e.dx = dx;
  e.dy = a.dy;
  e.kind = rockSize;
  e.hp = a.hp;
  e.size = a.size;
}

// Fragments go into the first free records; one that finds none is not made.
void SplitRock(int parentSize, int x, int y) {
  const int childSize = parentSize + 1;
  const int speed = kKinds[RockKind(childSize)].dx;
  const int dxs[2] = {speed, -speed};
  for (int dx : dxs) {
    EnemyRecord* f = FirstFree(enemies);
    if (!f) continue;
    f->active = 1;
    f->x = x;
    f->y = y;
    WriteRock(*f, childSize, dx);
  }
}

int RockImage(const EnemyRecord& e) {
  if (e.kind == kLarge) return rockImage1;
  if (e.kind == kMedium) return rockImage2;
  if (e.kind == kSmall) return rockImage3;
  return -1;  // a record that was never a rock: nothing to show
}

// A rock loses a hit point per shot; a killed rock's record is freed before the split, so a
// fragment may take it over.
void HitRock(EnemyRecord& e) {
  e.hp -= 1;
  if (e.hp > 0) return;
  KillEnemy(e, kKinds[kLargeRock].killScore, rockSound, false);
  if (e.kind == kLarge || e.kind == kMedium) SplitRock(e.kind, e.x, e.y);
}

// ---- Gunners' fire ----------------------------------------------------------------------------
// A bullet from a gunner picked at random, moving (dx, dy); nothing when no pick found one.
void FireFromRandomGunner(int dx, int dy) {
  const EnemyRecord* g = nullptr;
  if (EnemyShot* b = PickCarrier(enemyShots, enemies, &g)) {
    b->x = g->x + kGunnerMuzzleX;
    b->y = g->y;
    b->active = 1;
    b->dx = dx;
    b->dy = dy;
  }
}

// The aim runs from the gunner's top-left corner to the ship's, through whole degrees.
void AimedFire() {
  const EnemyRecord* g = nullptr;
  if (EnemyShot* b = PickCarrier(enemyShots, enemies, &g)) {
    b->x = g->x + kGunnerMuzzleX;
    b->y = g->y;
    b->active = 1;
    const double a = Atan2(static_cast<double>(playerY - g->y), static_cast<double>(g->x - playerX));
    const int d = static_cast<int>(Degrees(a) + 360);
    const double r = Radians(d);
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
    if (AtOrPastAnEdge(b.x, b.y)) b.active = 0;
  }
}

}  // namespace

void UpdateRisers() {
  const ActorKind& a = kKinds[kRiser];
  if (SpawnRoll(kRiserWindow[0].spawn)) SpawnAt(risers, a.spawn);
  for (auto& r : risers) {
    if (!r.active) continue;
    DrawImage(r.x, r.y, *a.image1, 1);
    r.y += a.dy;
    if (r.y <= 0) r.active = 0;
  }
}

void UpdateDivers() {
  const ActorKind& a = kKinds[kDiver];
  if (SpawnRoll(kSchedule[kDivers].spawn)) SpawnEnemy(kDiver);
  DrawAndFall(enemies, AnimationFrame(a), a.dy);
  TestOneHitKind(kDiver);
}

void UpdateRocks() {
  if (SpawnRoll(kSchedule[kRocks].spawn)) {
    if (EnemyRecord* e = SpawnEnemy(kLargeRock)) WriteRock(*e, kLarge, kKinds[kLargeRock].dx);
  }
  for (auto& e : enemies) {
    if (!e.active) continue;
    DrawImage(e.x, e.y, RockImage(e), 1);
    e.x += e.dx;
    e.y += e.dy;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  TouchShip(enemies, RockShipBox);
  ShootPool(enemies, RockShotBox, HitRock);
}

void UpdateSwayers() {
  const ActorKind& a = kKinds[kSwayer];
  if (SpawnRoll(kSchedule[kSwayers].spawn)) {
    if (EnemyRecord* e = SpawnEnemy(kSwayer)) e->step = 0;
  }
  for (auto& e : enemies) {
    if (!e.active) continue;
    DrawImage(e.x, e.y, AnimationFrame(a), 1);
    AdvanceStep(e.step);
    e.x += 2 * swayTable[e.step];
    e.y += a.dy;
    if (e.y >= kScreenHeight) e.active = 0;
  }
  TestOneHitKind(kSwayer);
}

void UpdateGunners() {
  const ActorKind& a = kKinds[kGunner];
  if (SpawnRoll(kSchedule[kGunners].spawn)) SpawnEnemy(kGunner);
  DrawAndFall(enemies, *a.image1, a.dy);
  TestOneHitKind(kGunner);
  // Both fire rolls are drawn in every frame of the window, whatever the clock or energy.
  if (Roll(41) == 10) FireFromRandomGunner(0, kEnemyShotSpeed);
  if (Roll(81) == 10) AimedFire();
  FlyEnemyShots();
}
