// The second boss: it comes down, pulls the ship toward itself, sways while slow bullets cross
// from the sides, and sways again under an escort of bombers. Stage 4 brings it back.
#include <cmath>

#include "platform/platform.h"
#include "stage/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"

namespace {

constexpr double kPi = 3.1415926535;

// Phase 2's volley: two bullets from each side edge, at random heights.
struct SideShot {
  int startX;
  int angle;  // degrees, 0 right, 90 down
};
constexpr SideShot kSideVolley[] = {{0, -40}, {0, 20}, {385, 140}, {385, 200}};
static_assert(sizeof kSideVolley / sizeof kSideVolley[0] == 4, "four bullets a volley");

constexpr double kSideShotSpeed = 3.0;
constexpr int kPullPerFrame = 3;
constexpr int kLastEntryY = 10;  // phase 1 starts with the boss at y 11
constexpr int kBossAfterSecond = 180;
constexpr double kSlowdown = 3;  // past their fast frames bullets fly at a third of their speed

void EmptyBossShots() {
  for (auto& b : bossShots) b.active = 0;
}

void FireSideVolley() {
  for (const SideShot& s : kSideVolley) {
    double r = s.angle * kPi / 180;
    // No fast frames: these bullets creep in at a third of their speed from the start.
    SpawnBossShot(s.startX, Roll(466), kSideShotSpeed * Cos(r), kSideShotSpeed * Sin(r), s.angle, 0);
  }
}

void SwayAndDraw() {
  ++bossStep;
  if (bossStep >= 120) bossStep = 0;
  bossX += swayTable[bossStep];
  DrawImage(bossX, bossY, boss2Image, 1);
}

}  // namespace

void UpdateBoss2() {
  if (bossPhase == 0) {
    ++bossY;
    DrawImage(bossX, bossY, boss2Image, 1);
    if (bossY > kLastEntryY) {
      bossPhase = 1;
      UpdateBoss2Phase1();
    }
  } else if (bossPhase == 1) {
    UpdateBoss2Phase1();
  }
  if (bossPhase == 2) UpdateBoss2Phase2();
  if (bossPhase == 3) UpdateBoss2Phase3();
}

void Stage2BossBlock() {
  if (stageSeconds <= kBossAfterSecond) return;
  SwitchToBossMusic();
  UpdateBoss2();
}

void UpdateBoss2Phase1() {
  if (playerY >= 0) playerY -= kPullPerFrame;
  DrawImage(bossX, bossY, boss2Image, 1);
  EmptyBossShots();
}

void UpdateBoss2Phase2() {
  if (cycleTimer <= 20 && volleyTimer >= 70) {
    volleyTimer = 0;
    FireSideVolley();
  }
  if (cycleTimer >= 15) cycleTimer = 0;
  FlyBossShots(kSlowdown, false);
  SwayAndDraw();
}

void UpdateBoss2Phase3() {
  EmptyBossShots();
  RunBombers(true);
  SwayAndDraw();
}
