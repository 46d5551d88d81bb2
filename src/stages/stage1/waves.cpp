// Stage 1's five waves: risers, divers, rocks, swayers and gunners, each spawning, drawing,
// moving and testing its own actors once per frame while the clock is in its window.
#include "platform/platform.h"
#include "stage_kit/actors.h"
#include "stage_kit/kinds.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"

using namespace stage1;

namespace {

constexpr int kEnemyShotSpeed = 8;
constexpr int kGunnerMuzzleX = 10;
constexpr Motion kEnemyShotFlight = Flight(Drawn::AfterMove);

// ---- Rocks ------------------------------------------------------------------------------------
void WriteRock(EnemyRecord& e, int rockSize, int dx) {
  const ActorKind& a = kKinds[RockKind(rockSize)];
  e.dx = dx;
  e.dy = a.motion.dy;
  e.kind = rockSize;
  e.hp = a.hp;
  e.size = a.size;
}

// Fragments go into the first free records; one that finds none is not made.
void SplitRock(int parentSize, int x, int y) {
  const int childSize = parentSize + 1;
  const int speed = kKinds[RockKind(childSize)].motion.dx;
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
  if (e.kind == kLarge || e.kind == kMedium || e.kind == kSmall) return *kKinds[RockKind(e.kind)].image1;
  return -1;  // a record that was never a rock: nothing to show
}

// A rock loses a hit point per shot, whatever its size; a killed rock's record is freed before the
// split, so a fragment may take it over.
void HitRock(EnemyRecord& e) {
  e.hp -= 1;
  if (e.hp > 0) return;
  KillKind(e, kKinds[kLargeRock]);  // every size scores and sounds alike
  if (e.kind == kLarge || e.kind == kMedium) SplitRock(e.kind, e.x, e.y);
}

// ---- Gunners' fire ----------------------------------------------------------------------------
// A bullet from a gunner picked at random, straight down or aimed from the gunner's corner at the
// ship's through whole degrees; nothing when no pick found a gunner.
void FireFromRandomGunner(bool aimed) {
  const EnemyRecord* g = nullptr;
  if (EnemyShot* b = PickCarrier(enemyShots, enemies, &g)) {
    b->x = g->x + kGunnerMuzzleX;
    b->y = g->y;
    b->active = 1;
    const Step s = aimed ? AimedStep(static_cast<int>(AimAtShip(g->x, g->y)), kEnemyShotSpeed) : Step{0, kEnemyShotSpeed};
    b->dx = s.dx;
    b->dy = s.dy;
  }
}

}  // namespace

void UpdateRisers() { RunKind(risers, kKinds[kRiser], kRiserWindow[0].spawn); }

void UpdateDivers() { RunKind(enemies, kKinds[kDiver], kSchedule[kDivers].spawn); }

void UpdateRocks() {
  const ActorKind& large = kKinds[kLargeRock];
  if (SpawnRoll(kSchedule[kRocks].spawn)) {
    if (EnemyRecord* e = SpawnKind(enemies, large)) WriteRock(*e, kLarge, large.motion.dx);
  }
  MoveActors(enemies, RockImage, large.motion);
  TouchShip(enemies, RockShipBox);
  ShootPool(enemies, RockShotBox, HitRock);
}

void UpdateSwayers() { RunKind(enemies, kKinds[kSwayer], kSchedule[kSwayers].spawn); }

void UpdateGunners() {
  RunKind(enemies, kKinds[kGunner], kSchedule[kGunners].spawn);
  // Both fire rolls are drawn in every frame of the window, whatever the clock or energy.
  if (Roll(41) == 10) FireFromRandomGunner(false);
  if (Roll(81) == 10) FireFromRandomGunner(true);
  MoveActors(enemyShots, enemyShotImage, kEnemyShotFlight);
}
