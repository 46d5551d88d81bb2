// The first boss: its three phases, in stage 1 and again in stage 4.
#include <cmath>

#include "platform/platform.h"
#include "stage_kit/boss.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"

using namespace stage1;

namespace {

constexpr double kBossShotSpeed = 10;

void DrawFirstBoss() { DrawBoss(bossImage); }

}  // namespace

const BossDef kFirstBoss = {&bossImage, 0, UpdateBoss1Phase1, UpdateBoss1Phase2, UpdateBoss1Phase3};

// Phase 1: fans of eleven bullets from random points along the top edge.
void UpdateBoss1Phase1() {
  if (cycleTimer <= 20 && volleyTimer >= 70) {
    volleyTimer = 0;
    for (int a = 40; a <= 140; a += 10) {
      const int x = Roll(kScreenWidth + 1);  // 0 .. 385
      SpawnBossShot(x, 0, kBossShotSpeed * Cos(Radians(a)), kBossShotSpeed * Sin(Radians(a)), a);
    }
  }
  WrapCycleTimer();
  FlyBossShots(3, false);
  DrawFirstBoss();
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
      const double b =
          Degrees(Atan2(static_cast<double>(playerY - bossY), static_cast<double>(bossX - playerX))) + 360 - 15;
      for (int k = 0; k < 3; ++k) {
        const double d = b + 15 * k;
        SpawnBossShot(bossX + 64, bossY + 64, static_cast<int>(-kBossShotSpeed * Cos(Radians(d))),
                      static_cast<int>(kBossShotSpeed * Sin(Radians(d))), static_cast<int>(d));
      }
    }
  }
  WrapCycleTimer();
  FlyBossShots(4, true);
  AdvanceStep(bossStep);
  bossX += swayTable[bossStep];
  bossY += loopTable[bossStep];
  DrawFirstBoss();
}

// Phase 3: a swinging ring of bullets from a fixed point, wherever the loop left the boss.
void UpdateBoss1Phase3() {
  if (cycleTimer <= 20 && volleyTimer >= 6) {
    AdvanceStep(bossStep);
    volleyTimer = 0;
    for (int o = 0; o <= 360; o += 40) {
      const int d = ringSwing[bossStep] + o;
      SpawnBossShot(207, 100, kBossShotSpeed * Cos(Radians(d)), kBossShotSpeed * Sin(Radians(d)), d);
    }
  }
  WrapCycleTimer();
  FlyBossShots(3, false);
  DrawFirstBoss();
}
