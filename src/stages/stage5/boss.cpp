// The last boss: the entry, the first bout's phases, the return to the top centre, the switch to
// the second bout and its final phase, whose fall clears the stage; and its attacks, bullets that
// rain from the top edge and burst into rings of ten, shared by its three attacking states, which
// differ only in pool, burst chance and colour.
#include "platform/platform.h"
#include "stage_kit/actors.h"
#include "stage_kit/boss.h"
#include "stage_kit/kinds.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/tables.h"

using namespace stage5;

LastBossState lastBossState;

namespace {

const ResetsWithPlayState kReset(lastBossState);

constexpr int kHomeX = 128;  // where the boss waits while it makes its bullets burst
constexpr int kHomeY = 10;

// The last record of a falling-bullet pool is never spawned into, so ten bullets at most rain.
constexpr int kRainSlots = 10;
static_assert(kRainSlots == kEnemyCount - 1, "the rain leaves the pool's eleventh record unused");
constexpr int kColours = 5;  // a bullet's colour, 1 to 5, is held in its kind

constexpr int kBurstStepDegrees = 40;
constexpr int kBurstLastDegrees = 360;
// 0 and 360 degrees both leave: a ring of ten bullets on nine headings.
static_assert(kBurstLastDegrees / kBurstStepDegrees + 1 == 10, "a burst throws ten bullets");
constexpr double kBurstSpeed = 2.0;
constexpr int kBurstFromFirst = 6;  // only the first six falling bullets can burst
constexpr int kBurstBelowY = 220;   // a bullet this low no longer bursts

constexpr int kBossLeftLimit = 0;
constexpr int kBossRightLimit = kScreenWidth - kBossSize;
constexpr int kBossTopLimit = 0;
constexpr int kBossBottomLimit = kScreenHeight - kBossSize;
static_assert(kBossRightLimit == 257 && kBossBottomLimit == 322, "the bounce keeps the boss inside the window");

enum class BurstColour { Fixed5, RandomPerBullet };

int FallingBulletImage(const EnemyRecord& e) { return fallingShotImages[e.kind]; }
int BurstBulletImage(const BurstShot& s) { return burstShotImages[s.kind]; }

// The rain tests the ship and the shots before its bullets move.
void Rain(EnemyPool& pool) {
  const ActorKind& bullet = kKinds[kFallingBullet];
  if (Roll(11) == 1) {
    if (EnemyRecord* e = SpawnAt(pool, kRainSlots, bullet.spawn)) e->kind = 1 + Roll(kColours);
  }
  TouchKind(pool, bullet);  // the bullet stays in play
  ShootKind(pool, bullet);
  MoveActors(pool, FallingBulletImage, bullet.motion);
}

// One falling bullet turns into a ring; it is used up only if at least one ring bullet found room.
void Burst(EnemyRecord& source, BurstColour colour) {
  for (int a = 0; a <= kBurstLastDegrees; a += kBurstStepDegrees) {
    BurstShot* slot = FirstFree(burstShots);
    if (slot == nullptr) continue;
    const double r = Radians(a);
    slot->x = source.x;
    slot->y = source.y;
    slot->vx = kBurstSpeed * Cos(r);
    slot->vy = kBurstSpeed * Sin(r);
    slot->kind = colour == BurstColour::Fixed5 ? 5 : 1 + Roll(kColours);
    slot->active = 1;
    source.active = 0;
  }
}

void Bursts(EnemyPool& pool, int chance, BurstColour colour) {
  if (Roll(chance) == 1) {
    int k = Roll(kBurstFromFirst);
    if (pool[k].active == 1 && pool[k].y < kBurstBelowY) Burst(pool[k], colour);
  }
  const ActorKind& bullet = kKinds[kBurstBullet];
  TouchKind(burstShots, bullet);
  ShootKind(burstShots, bullet);
  MoveActors(burstShots, BurstBulletImage, bullet.motion);
}

void DrawLastBoss() { DrawBoss(bossImage); }

// Phase 1 begins with the boss at y 11; phase 2 is the return to the top centre.
const BossDef kFirstBout = {&bossImage, 10, Stage5BossPhase1, Stage5BossReturn, Stage5BossPhase3};

}  // namespace

void Stage5BossBlock() {
  if (!secondBout) {
    RunBoss(kFirstBout);
  } else {
    if (bossPhase == kBossPhase1) Stage5BossFinal();
    // Nothing follows the final phase: its fall goes straight to the clear.
    if (bossPhase == kBossPhase2) bossPhase = kBossDestroyed;
  }
  // The first bout's fall only opens the second: the boss skips one frame, undrawn, and comes
  // back fresh. The clear sees the boss destroyed only in the second bout.
  if (bossPhase == kBossDestroyed && !secondBout) {
    secondBout = true;
    bossPhase = kBossPhase1;
    bossHp = kBossHits;
  }
}

void Stage5BossReturn() {
  // Hits while the boss travels are spent without effect: the bar stays full.
  bossHp = kBossHits;
  if (bossX > kHomeX) --bossX;
  if (bossX < kHomeX) ++bossX;
  if (bossY > kHomeY) --bossY;
  if (bossY < kHomeY) ++bossY;
  DrawBoss(bossImage);
  if (bossX == kHomeX && bossY == kHomeY) bossPhase = kBossPhase3;
}

void Stage5BossPhase1() {
  // Each limit is tested before the step, so the boss overshoots by up to one step; the first
  // limit reached on an axis also raises that axis's step from 1 to 3.
  if (bossX < kBossLeftLimit) bossDx = 3;
  if (bossX > kBossRightLimit) bossDx = -3;
  if (bossY < kBossTopLimit) bossDy = 3;
  if (bossY > kBossBottomLimit) bossDy = -3;
  bossX += bossDx;
  bossY += bossDy;
  DrawLastBoss();
  Rain(extraEnemies);
}

void Stage5BossPhase3() {
  Rain(enemies);
  Bursts(enemies, 16, BurstColour::Fixed5);
  DrawLastBoss();
}

void Stage5BossFinal() {
  Rain(enemies);
  Bursts(enemies, 6, BurstColour::RandomPerBullet);
  // bossDx carries over from the first bout's bounce, so the sweep starts the way it last went.
  if (bossX < kBossLeftLimit) bossDx = 3;
  if (bossX > kBossRightLimit) bossDx = -3;
  bossX += bossDx;
  DrawLastBoss();
}
