// The first boss: its entry, its three phases (stage 1 and stage 4), and the boss bullet pool
// that the second boss fires into as well.
#include <cmath>

#include "platform/platform.h"
#include "stage/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"

using namespace stage1;

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kDegToRad = 0.017453292;  // the drawing rotation's own factor
constexpr double kBossShotSpeed = 10;

double Radians(double degrees) { return degrees * kPi / 180; }

// Each phase sets the cycle counter back once it passes 15; only the frame adds to it.
void WrapCycleTimer() {
  if (cycleTimer >= 15) cycleTimer = 0;
}

void AdvanceBossStep() {
  if (++bossStep >= 120) bossStep = 0;
}

void DrawBoss() { DrawImage(bossX, bossY, bossImage, 1); }

}  // namespace

void SpawnBossShot(double x, double y, double vx, double vy, int angle, int fastFrames) {
  for (auto& b : bossShots) {
    if (b.active == 0) {
      b.x = x;
      b.y = y;
      b.vx = vx;
      b.vy = vy;
      b.angle = angle;
      b.fastFrames = fastFrames;
      b.active = 1;
      return;
    }
  }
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
    if (b.x <= 0 || b.x >= kScreenWidth || b.y <= 0 || b.y >= kScreenHeight) b.active = 0;
  }
}

// Phase 1: fans of eleven bullets from random points along the top edge.
void UpdateBoss1Phase1() {
  if (cycleTimer <= 20 && volleyTimer >= 70) {
    volleyTimer = 0;
    for (int a = 40; a <= 140; a += 10) {
      const int x = Roll(386);
      SpawnBossShot(x, 0, kBossShotSpeed * Cos(Radians(a)), kBossShotSpeed * Sin(Radians(a)), a);
    }
  }
  WrapCycleTimer();
  FlyBossShots(3, false);
  DrawBoss();
}

// Phase 2: the boss flies its loop and fires pairs of aimed triples from its centre.
void UpdateBoss1Phase2() {
  if (cycleTimer <= 50) {
    bool mayFire = true;
    if (volleyTimer >= 70) {
      volleyTimer = 0;
    } else if (volleyTimer > 10) {
      mayFire = false;
    }
    if (mayFire && shotTimer >= 10) {
      shotTimer = 0;
      const double b = Atan2(static_cast<double>(playerY - bossY), static_cast<double>(bossX - playerX)) * 180 /
                           kPi + 360 - 15;
      for (int k = 0; k < 3; ++k) {
        const double d = b + 15 * k;
        SpawnBossShot(bossX + 64, bossY + 64, static_cast<int>(-kBossShotSpeed * Cos(Radians(d))),
                      static_cast<int>(kBossShotSpeed * Sin(Radians(d))), static_cast<int>(d));
      }
    }
  }
  WrapCycleTimer();
  FlyBossShots(4, true);
  AdvanceBossStep();
  bossX += swayTable[bossStep];
  bossY += loopTable[bossStep];
  DrawBoss();
}

// Phase 3: a swinging ring of bullets from a fixed point, wherever the loop left the boss.
void UpdateBoss1Phase3() {
  if (cycleTimer <= 20 && volleyTimer >= 6) {
    AdvanceBossStep();
    volleyTimer = 0;
    for (int o = 0; o <= 360; o += 40) {
      const int d = ringSwing[bossStep] + o;
      SpawnBossShot(207, 100, kBossShotSpeed * Cos(Radians(d)), kBossShotSpeed * Sin(Radians(d)), d);
    }
  }
  WrapCycleTimer();
  FlyBossShots(3, false);
  DrawBoss();
}

void UpdateBoss1() {
  if (bossPhase == 0) {
    ++bossY;
    DrawBoss();
    if (bossY > 0) {
      bossPhase = 1;
      UpdateBoss1Phase1();
    }
  } else if (bossPhase == 1) {
    UpdateBoss1Phase1();
  }
  if (bossPhase == 2) UpdateBoss1Phase2();
  if (bossPhase == 3) UpdateBoss1Phase3();
}

void Stage1BossBlock() {
  if (stageSeconds <= kBossAfterSecond) return;
  SwitchToBossMusic();
  UpdateBoss1();
}
