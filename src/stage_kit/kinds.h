// The kinds of actor: one table row shape for every stage's enemies (what they look like, where they
// spawn, how they move, what touching and shooting them does), and the routines that run a kind
// from its row: spawn, move, the ship's test, the shots' test, the kill; a whole wave of one kind;
// and carriers, large actors that drop smaller ones into the second pool.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "stage_kit/actors.h"
#include "stage_kit/debris.h"
#include "stage_kit/hits.h"
#include "stage_kit/pool.h"
#include "stage_kit/stage.h"
#include "stage_kit/table.h"
#include "stage_kit/waves.h"

// What touching the ship does: nothing, a hit on the ship (the actor flies on), or the actor is
// collected (its points and sound, the ship unharmed).
enum class Touch { Harmless, Hurts, Collected };

struct ActorKind {
  const int* image1;  // handle; image2 is the second animation frame, shown while secondToggle is 1.
  const int* image2;  // Null for kinds drawn by their record (a size, a colour).
  SpawnPoint spawn;
  Motion motion;
  int hp;             // hits it takes: 1 dies at once; more are counted down in the record's hp; 0 cannot be shot
  int size;           // how far its boxes reach right and down
  Touch touch;
  HitBox shipBox;     // against the ship, where it hurts or is collected
  HitBox shotBox;     // against the shots, where it can be shot
  int points;         // for a kill or a collect
  const int* sound;   // played at a kill or a collect
  bool debris;        // a kill leaves a debris burst
};

using KindTable = Table<ActorKind>;

// Spawn points that kinds of several stages share.
constexpr SpawnPoint kTopEdgeSpawn = {0, 354, 0};         // a random column along the top edge: x 0 .. 353
constexpr SpawnPoint kCarrierSpawn = {-64, 322, -128};    // above the window, partly off its left edge at worst

// The handle of the kind's animation frame for this frame.
int FrameImage(const ActorKind& kind);

// A spawn of the kind at its spawn point into the first free record (x, y, active; a swaying kind's
// step back to 0). Null, with no roll drawn, when the pool is full.
EnemyRecord* SpawnKind(EnemyPool& pool, const ActorKind& kind);

// Draws, moves and ends the pool's actors by the kind's images and motion.
void MoveKind(EnemyPool& pool, const ActorKind& kind);

// The kill (or collect) of one actor: its points, its record freed, its sound, and debris where it
// was where the kind leaves debris.
template <typename Record>
void KillKind(Record& r, const ActorKind& kind) {
  score += kind.points;
  r.active = 0;
  PlaySound(*kind.sound, kPlayOnce, 1);
  if (kind.debris) SpawnDebris(static_cast<int>(r.x), static_cast<int>(r.y));
}

namespace detail {
// A shot hits an actor of the kind: true when that kills it.
inline bool WornDown(EnemyRecord& e, const ActorKind& kind) { return kind.hp == 1 || --e.hp <= 0; }
template <typename Record>
bool WornDown(Record&, const ActorKind&) {  // records without hit points die at the first hit
  return true;
}
}  // namespace detail

// The ship against the pool, by the kind's touch: the first actor whose box holds the ship hurts it
// (TouchShip), or every actor whose box holds it is collected (only while the ship flies). True
// when the ship was hit.
template <typename Record, std::size_t N>
bool TouchKind(Record (&pool)[N], const ActorKind& kind) {
  switch (kind.touch) {
    case Touch::Harmless:
      return false;
    case Touch::Hurts:
      return TouchShip(pool, kind.shipBox);
    case Touch::Collected:
      break;
  }
  if (playerState != kShipFlying) return false;
  for (Record& r : pool) {
    if (r.active != 0 && BoxHolds(kind.shipBox, r.x, r.y, playerX, playerY)) KillKind(r, kind);
  }
  return false;
}

// The shots against the pool (ShootPool), each hit killing a one-hit actor and wearing another down.
template <typename Record, std::size_t N>
void ShootKind(Record (&pool)[N], const ActorKind& kind) {
  ShootPool(pool, kind.shotBox, [&kind](Record& r) {
    if (detail::WornDown(r, kind)) KillKind(r, kind);
  });
}

// A wave of one kind in one pool, for a frame: the spawn by its rule, the draw and move, the ship's
// test, and the shots' test where the kind can be shot.
void RunKind(EnemyPool& pool, const ActorKind& kind, const SpawnRule& rule);

// Carriers in enemies, and what they drop in extraEnemies, for a frame: the carriers' spawn by the
// rule and their move; on a roll R(dropChance) == 1 (drawn every frame) a drop from a carrier picked
// at random (PickCarrier); the ship against the carriers and, if they missed it, against the
// dropped; the shots against the carriers, then against the dropped where they can be shot; and
// last the draw and move of the dropped.
void RunCarriers(const ActorKind& carrier, const ActorKind& dropped, int dropChance, const SpawnRule& rule);

// ---- Checks a kind table runs on itself at compile time ------------------------------------------

constexpr bool BoxIsSound(const HitBox& b) { return b.left <= b.right && b.top <= b.bottom; }

// Each kind moves toward the edge where it ends, and has a box where it touches the ship or can be
// shot. (Handles are not checked here: a handle variable's address is not a constant everywhere.)
constexpr bool KindsAreSound(const KindTable& kinds) {
  for (const ActorKind& k : kinds) {
    const Motion& m = k.motion;
    const bool leaves = m.exit == Exit::Top ? !m.ownSpeed && m.dy < 0 : m.ownSpeed || m.dy > 0;
    if (!leaves || k.hp < 0) return false;
    if (k.touch != Touch::Harmless && !BoxIsSound(k.shipBox)) return false;
    if (k.hp > 0 && !BoxIsSound(k.shotBox)) return false;
  }
  return true;
}

// Where an actor of the kind may first appear: x from spawn.x to this.
constexpr int LastSpawnX(const ActorKind& k) { return k.spawn.x + k.spawn.xRange - 1; }
