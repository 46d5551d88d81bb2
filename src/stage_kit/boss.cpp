// The boss-bullet pool and the boss entry every boss shares.
#include "stage_kit/boss.h"

#include "platform/platform.h"
#include "stage_kit/actors.h"
#include "stage_kit/pool.h"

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
  MoveActors(bossShots, bossShotImage, Flight(Drawn::AfterMove, slowdown, mirrored));
}

void EmptyBossShots() {
  // Only the active flag is cleared; SpawnBossShot rewrites every other field before a record
  // flies again.
  for (auto& b : bossShots) b.active = 0;
}

void RunBoss(const BossDef& boss) {
  if (bossPhase == kBossEntering) {
    ++bossY;
    DrawBoss(*boss.image);
    // The test is strict and bossY rises one pixel a frame, so phase 1 begins on the frame bossY
    // reaches lastEntryY + 1: with lastEntryY 40, the switch comes at 41.
    if (bossY > boss.lastEntryY) {
      bossPhase = kBossPhase1;
      boss.phase1();
    }
  } else if (bossPhase == kBossPhase1) {
    boss.phase1();
  }
  if (bossPhase == kBossPhase2) boss.phase2();
  if (bossPhase == kBossPhase3) boss.phase3();
}

void WrapCycleTimer() {
  // Resets at 15 itself, so the counter reads 0 to 14 after this call while each frame adds one.
  if (cycleTimer >= 15) cycleTimer = 0;
}

void DrawBoss(int image) { DrawImage(bossX, bossY, image, 1); }

void ParkBoss() {
  bossX = kBossParkX;
  bossY = kBossParkY;
}
