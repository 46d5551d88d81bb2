// What the bosses share: the boss-bullet pool, the entry and phase dispatch, the frame counters'
// wrap, drawing and parking.
#pragma once

#include "stage_kit/stage.h"

// ---- The boss-bullet pool (bossShots) ---------------------------------------------------------
// Writes the bullet into the first free record; a full pool drops it.
void SpawnBossShot(double x, double y, double vx, double vy, int angle, int fastFrames = 15);
// Moves, draws and retires every active boss bullet: full speed while fastFrames lasts, then
// (vx, vy) / slowdown per frame. mirrored: drawn mirrored with the rotation negated.
void FlyBossShots(double slowdown, bool mirrored);
void EmptyBossShots();

// ---- Entry and phases --------------------------------------------------------------------------
// A boss that comes down from where it is parked and then fights in three phases.
struct BossDef {
  const int* image;
  int lastEntryY;  // phase 1 begins on the frame bossY passes it
  void (*phase1)();
  void (*phase2)();
  void (*phase3)();
};

// Once per frame: while the boss is entering it comes down a pixel and is drawn, and on the frame
// it arrives phase 1 runs at once; then the routine of the current phase. The tests follow one
// another, so a phase that ends within the frame hands over to the next in the same frame.
void RunBoss(const BossDef& boss);

// Each phase routine sets the cycle counter back once it passes 15; only the frame adds to it.
void WrapCycleTimer();
void DrawBoss(int image);
// Above the window, where a boss waits before it comes down.
void ParkBoss();
