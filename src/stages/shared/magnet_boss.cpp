// The magnet boss's three phases.
#include "stages/shared/magnet_boss.h"

#include "platform/platform.h"
#include "stage_kit/player.h"
#include "stage_kit/waves.h"
#include "stages/shared/bombers.h"

namespace {

// Phase 2's volley: two bullets from each side edge, at random heights.
struct SideShot {
  int startX;
  int angle;  // degrees, 0 right, 90 down
};
constexpr SideShot kSideVolley[] = {{0, -40}, {0, 20}, {kScreenWidth, 140}, {kScreenWidth, 200}};
static_assert(sizeof kSideVolley / sizeof kSideVolley[0] == 4, "four bullets a volley");

constexpr double kSideShotSpeed = 3.0;
constexpr int kPullPerFrame = 3;
constexpr double kSlowdown = 3;  // past their fast frames bullets fly at a third of their speed
// The escort spawns whenever the ship has energy (its bombers are worth nothing).
constexpr SpawnRule kEscortSpawn = {kAnySecond, true, 21, 20};

void FireSideVolley() {
  for (const SideShot& s : kSideVolley) {
    const double r = Radians(s.angle);
    // No fast frames: these bullets creep in at a third of their speed from the start.
    SpawnBossShot(s.startX, Roll(466), kSideShotSpeed * Cos(r), kSideShotSpeed * Sin(r), s.angle, 0);
  }
}

void SwayAndDraw() {
  AdvanceStep(bossStep);
  bossX += swayTable[bossStep];
  DrawBoss(boss2Image);
}

}  // namespace

// Phase 1 begins with the boss at y 11.
const BossDef kMagnetBoss = {&boss2Image, 10, UpdateBoss2Phase1, UpdateBoss2Phase2, UpdateBoss2Phase3};

void UpdateBoss2Phase1() {
  PullShip(kPullPerFrame);
  DrawBoss(boss2Image);
  EmptyBossShots();
}

void UpdateBoss2Phase2() {
  if (cycleTimer <= 20 && volleyTimer >= 70) {
    volleyTimer = 0;
    FireSideVolley();
  }
  WrapCycleTimer();
  FlyBossShots(kSlowdown, false);
  SwayAndDraw();
}

void UpdateBoss2Phase3() {
  EmptyBossShots();
  RunBombers(kEscortSpawn, bombers::kKinds[bombers::kEscortBomber]);
  SwayAndDraw();
}
