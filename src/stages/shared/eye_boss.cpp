// The eye boss's three phases.
#include "stages/shared/eye_boss.h"

#include "platform/platform.h"
#include "stage_kit/actors.h"

namespace {

constexpr double kBossShotSpeed = 10;

void DrawEyeBoss() { DrawBoss(bossImage); }

}  // namespace

const BossDef kEyeBoss = {&bossImage, 0, UpdateBoss1Phase1, UpdateBoss1Phase2, UpdateBoss1Phase3};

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
  DrawEyeBoss();
}

// Phase 2: the boss flies its loop and fires pairs of aimed triples from its centre, the middle
// one aimed from its corner at the ship's.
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
      const double b = AimAtShip(bossX, bossY) - 15;
      for (int k = 0; k < 3; ++k) {
        const double d = b + 15 * k;
        const Step s = AimedStep(d, kBossShotSpeed);
        SpawnBossShot(bossX + 64, bossY + 64, s.dx, s.dy, static_cast<int>(d));
      }
    }
  }
  WrapCycleTimer();
  FlyBossShots(4, true);
  AdvanceStep(bossStep);
  bossX += swayTable[bossStep];
  bossY += loopTable[bossStep];
  DrawEyeBoss();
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
  DrawEyeBoss();
}
