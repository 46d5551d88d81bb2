// The last boss's attacks: bullets that rain from the top edge and burst into rings of ten,
// shared by its three attacking states, which differ only in pool, burst chance and colour.
#include <cmath>

#include "platform/platform.h"
#include "stage_kit/boss.h"
#include "stage_kit/fallers.h"
#include "stage_kit/hits.h"
#include "stages/stage5/stage5.h"

namespace {

// The last record of a falling-bullet pool is never spawned into, so ten bullets at most rain.
constexpr int kRainSlots = 10;
static_assert(kRainSlots == kEnemyCount - 1, "the rain leaves the pool's eleventh record unused");
constexpr SpawnPoint kRainSpawn{0, kScreenWidth + 1, -16};  // x 0 .. 385, just above the window
constexpr int kRainFall = 6;

// Falling and burst bullets share their boxes; shooting one down scores nothing.
constexpr HitBox kBulletShipBox{-32, 16, -32, 16};
constexpr HitBox kBulletShotBox{-48, 16, -48, 16};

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

// A bullet's colour, 1 to 5, is held in its kind.
enum class BurstColour { Fixed5, RandomPerBullet };

template <typename Bullet>
void ShootDown(Bullet& b) {
  b.active = 0;
  PlaySound(hitSound, kPlayOnce, 1);
}

void Rain(EnemyRecord (&pool)[kEnemyCount]) {
  if (Roll(11) == 1) {
    if (EnemyRecord* e = SpawnAt(pool, kRainSlots, kRainSpawn)) e->kind = 1 + Roll(5);
  }
  TouchShip(pool, kBulletShipBox);  // the bullet stays in play
  ShootPool(pool, kBulletShotBox, ShootDown<EnemyRecord>);
  DrawAndFall(pool, [](const EnemyRecord& e) { return fallingShotImages[e.kind]; }, kRainFall);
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
    slot->kind = colour == BurstColour::Fixed5 ? 5 : 1 + Roll(5);
    slot->active = 1;
    source.active = 0;
  }
}

void Bursts(EnemyRecord (&pool)[kEnemyCount], int chance, BurstColour colour) {
  if (Roll(chance) == 1) {
    int k = Roll(kBurstFromFirst);
    if (pool[k].active == 1 && pool[k].y < kBurstBelowY) Burst(pool[k], colour);
  }
  TouchShip(burstShots, kBulletShipBox);
  ShootPool(burstShots, kBulletShotBox, ShootDown<BurstShot>);
  for (auto& s : burstShots) {
    if (s.active != 1) continue;
    DrawImage(static_cast<int>(s.x), static_cast<int>(s.y), burstShotImages[s.kind], 1);
    s.x += s.vx;
    s.y += s.vy;
    if (AtOrPastAnEdge(s.x, s.y)) s.active = 0;
  }
}

void DrawLastBoss() { DrawBoss(bossImage); }

}  // namespace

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
