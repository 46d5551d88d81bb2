// The boss-bullet pool and the boss entry every boss shares.
#include "stage_kit/boss.h"

#include "platform/platform.h"
#include "stage_kit/constants.h"
#include "stage_kit/pool.h"

namespace {

constexpr double kDegToRad = 0.017453292;  // the drawing rotation's own factor

}  // namespace

void SpawnBossShot(double x, double y, double vx, double vy, int angle, int fastFrames) {
  BossShot* b = FirstFree(bossShots);
  if (b == nullptr) return;
  b->x = x;
  b->y = y;
  b->vx = vx;
  b->vy = vy;
  b->angle = angle;
  b->fastFrames = fastFrames;
  b->active = 1;
}

void FlyBossShots(double slowdown, bool mirrored) {
  for (auto& b : bossShots) {
    if (b.active != 1) continue;
    if (b.fastFrames > 0) {
      --b.fastFrames;
      b.x += b.vx;
      b.y += b.vy;
    } else {
      b.x += b.vx / slowdown;
      b.y += b.vy / slowdown;
    }
    const int x = static_cast<int>(b.x), y = static_cast<int>(b.y);
    if (mirrored) {
      DrawImageRotated(x, y, 1.0, -b.angle * kDegToRad, bossShotImage, 1, 1);
    } else {
      DrawImageRotated(x, y, 1.0, b.angle * kDegToRad, bossShotImage, 1, 0);
    }
    if (AtOrPastAnEdge(b.x, b.y)) b.active = 0;
  }
}

void EmptyBossShots() {
  for (auto& b : bossShots) b.active = 0;
}

void RunBoss(const BossDef& boss) {
  if (bossPhase == 0) {
    ++bossY;
    DrawBoss(*boss.image);
    if (bossY > boss.lastEntryY) {
      bossPhase = 1;
      boss.phase1();
    }
  } else if (bossPhase == 1) {
    boss.phase1();
  }
  if (bossPhase == 2) boss.phase2();
  if (bossPhase == 3) boss.phase3();
}

void WrapCycleTimer() {
  if (cycleTimer >= 15) cycleTimer = 0;
}

void DrawBoss(int image) { DrawImage(bossX, bossY, image, 1); }

void ParkBoss() {
  bossX = kBossParkX;
  bossY = kBossParkY;
}
