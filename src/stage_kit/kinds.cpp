// The routines that run a kind of actor from its table row.
#include "stage_kit/kinds.h"

namespace {

// What a carrier drops starts this far right of and below the carrier's corner, its record written
// whole: dx 0, dy 2, size 8, hp 1, kind 1, active 1, step 0.
constexpr int kDropOffset = 32;
constexpr EnemyRecord kDroppedRecord = {0, 0, 0, 2, 8, 1, 1, 1, 0};

// A carrier's spawn also writes its record's speed (its fall), size and hit points.
void SpawnCarrier(const ActorKind& carrier) {
  EnemyRecord* e = SpawnAt(enemies, carrier.spawn);
  if (e == nullptr) return;
  e->dx = 0;
  e->dy = carrier.motion.dy;
  e->size = carrier.size;
  e->hp = carrier.hp;
  e->kind = 1;
  e->step = 0;
}

void DropFromCarrier() {
  const EnemyRecord* carrier = nullptr;
  if (EnemyRecord* slot = PickCarrier(extraEnemies, enemies, &carrier)) {
    *slot = kDroppedRecord;
    slot->x = carrier->x + kDropOffset;
    slot->y = carrier->y + kDropOffset;
  }
}

}  // namespace

int FrameImage(const ActorKind& kind) { return secondToggle == 0 ? *kind.image1 : *kind.image2; }

EnemyRecord* SpawnKind(EnemyPool& pool, const ActorKind& kind) {
  EnemyRecord* e = SpawnAt(pool, kind.spawn);
  if (e != nullptr && kind.motion.sway != 0) e->step = 0;
  return e;
}

void MoveKind(EnemyPool& pool, const ActorKind& kind) {
  MoveActors(pool, FrameImage(kind), kind.motion);
}

void RunKind(EnemyPool& pool, const ActorKind& kind, const SpawnRule& rule) {
  if (SpawnRoll(rule)) SpawnKind(pool, kind);
  MoveKind(pool, kind);
  TouchKind(pool, kind);
  if (kind.hp > 0) ShootKind(pool, kind);
}

void RunCarriers(const ActorKind& carrier, const ActorKind& dropped, int dropChance, const SpawnRule& rule) {
  if (SpawnRoll(rule)) SpawnCarrier(carrier);
  MoveKind(enemies, carrier);
  if (Roll(dropChance) == 1) DropFromCarrier();
  if (!TouchKind(enemies, carrier)) TouchKind(extraEnemies, dropped);
  ShootKind(enemies, carrier);
  if (dropped.hp > 0) ShootKind(extraEnemies, dropped);
  MoveKind(extraEnemies, dropped);
}
