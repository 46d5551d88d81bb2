// The last boss's attacks: bullets that rain from the top edge and burst into rings of ten,
// shared by its three attacking states, which differ only in pool, burst chance and colour.
#include <cmath>

#include "platform/platform.h"
#include "stage/stage.h"
#include "stages/stage5/stage5.h"

namespace {

constexpr double kPi = 3.1415926535;

// The last record of a falling-bullet pool is never spawned into, so ten bullets at most rain.
constexpr int kRainSlots = 10;
static_assert(kRainSlots == kEnemyCount - 1, "the rain leaves the pool's eleventh record unused");

constexpr int kBurstStepDegrees = 40;
constexpr int kBurstLastDegrees = 360;
// 0 and 360 degrees both leave: a ring of ten bullets on nine headings.
static_assert(kBurstLastDegrees / kBurstStepDegrees + 1 == 10, "a burst throws ten bullets");
constexpr double kBurstSpeed = 2.0;
constexpr int kBurstFromFirst = 6;  // only the first six falling bullets can burst
constexpr int kBurstBelowY = 220;   // a bullet this low no longer bursts

constexpr int kBossLeftLimit = 0;
constexpr int kBossRightLimit = 257;  // 257 + 128: the boss's right edge at the window's
constexpr int kBossTopLimit = 0;
constexpr int kBossBottomLimit = 322;  // 322 + 128: the boss's bottom edge at the window's
static_assert(kBossRightLimit + 128 == kScreenWidth && kBossBottomLimit + 128 == kScreenHeight,
              "the bounce keeps the 128-pixel boss inside the window");

enum class BurstColour { Fixed5, RandomPerBullet };

// Ship test of both bullet kinds, with the same box around the bullet. Falling bullets compare
// as integers, burst bullets as reals: the template keeps each in its own arithmetic.
template <typename Bullet>
void TestShipAgainst(Bullet* pool, int count) {
  if (playerState != 0) return;
  for (int i = 0; i < count; ++i) {
    const Bullet& b = pool[i];
    if (b.active == 1 && b.x - 32 <= playerX && playerX <= b.x + 16 && b.y - 32 <= playerY &&
        playerY <= b.y + 16) {
      HitPlayer();  // the bullet stays in play
      return;
    }
  }
}

// Shots against bullets: a shot goes on testing after it is spent, so one shot removes every
// bullet it overlaps. Shooting bullets down scores nothing.
template <typename Bullet>
void TestShotsAgainst(Bullet* pool, int count) {
  for (auto& shot : playerShots) {
    if (shot.active != 1) continue;
    for (int i = 0; i < count; ++i) {
      Bullet& b = pool[i];
      if (b.active == 1 && b.x - 48 <= shot.x && shot.x <= b.x + 16 && b.y - 48 <= shot.y &&
          shot.y <= b.y + 16) {
        b.active = 0;
        shot.active = 0;
        PlaySound(hitSound, kPlayOnce, 1);
      }
    }
  }
}

void Rain(EnemyRecord* pool) {
  if (Roll(11) == 1) {
    for (int i = 0; i < kRainSlots; ++i) {
      EnemyRecord& e = pool[i];
      if (e.active != 0) continue;
      e.active = 1;
      e.x = Roll(386);
      e.y = -16;
      e.kind = 1 + Roll(5);
      break;
    }
  }
  TestShipAgainst(pool, kEnemyCount);
  TestShotsAgainst(pool, kEnemyCount);
  for (int i = 0; i < kEnemyCount; ++i) {
    EnemyRecord& e = pool[i];
    if (e.active != 1) continue;
    DrawImage(e.x, e.y, fallingShotImages[e.kind], 1);
    e.y += 6;
    if (e.y >= 450) e.active = 0;
  }
}

// One falling bullet turns into a ring; it is used up only if at least one ring bullet found room.
void Burst(EnemyRecord& source, BurstColour colour) {
  for (int a = 0; a <= kBurstLastDegrees; a += kBurstStepDegrees) {
    BurstShot* slot = nullptr;
    for (auto& s : burstShots) {
      if (s.active == 0) {
        slot = &s;
        break;
      }
    }
    if (slot == nullptr) continue;
    double r = a * kPi / 180.0;
    slot->x = source.x;
    slot->y = source.y;
    slot->vx = kBurstSpeed * Cos(r);
    slot->vy = kBurstSpeed * Sin(r);
    slot->kind = colour == BurstColour::Fixed5 ? 5 : 1 + Roll(5);
    slot->active = 1;
    source.active = 0;
  }
}

void Bursts(EnemyRecord* pool, int chance, BurstColour colour) {
  if (Roll(chance) == 1) {
    int k = Roll(kBurstFromFirst);
    if (pool[k].active == 1 && pool[k].y < kBurstBelowY) Burst(pool[k], colour);
  }
  TestShipAgainst(burstShots, kBurstShotCount);
  TestShotsAgainst(burstShots, kBurstShotCount);
  for (auto& s : burstShots) {
    if (s.active != 1) continue;
    DrawImage(static_cast<int>(s.x), static_cast<int>(s.y), burstShotImages[s.kind], 1);
    s.x += s.vx;
    s.y += s.vy;
    if (s.x <= 0 || s.x >= 385 || s.y <= 0 || s.y >= 450) s.active = 0;
  }
}

void DrawBoss() { DrawImage(bossX, bossY, bossImage, 1); }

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
  DrawBoss();
  Rain(extraEnemies);
}

void Stage5BossPhase3() {
  Rain(enemies);
  Bursts(enemies, 16, BurstColour::Fixed5);
  DrawBoss();
}

void Stage5BossFinal() {
  Rain(enemies);
  Bursts(enemies, 6, BurstColour::RandomPerBullet);
  // bossDx carries over from the first bout's bounce, so the sweep starts the way it last went.
  if (bossX < kBossLeftLimit) bossDx = 3;
  if (bossX > kBossRightLimit) bossDx = -3;
  bossX += bossDx;
  DrawBoss();
}
