// The wave schedule: which routine runs in which stage seconds, and when it may spawn.
#pragma once

#include <climits>

#include "stage_kit/table.h"

// When a routine may spawn: while stageSeconds is below spawnBelow (and energy is at least 1 where
// needsEnergy), on a roll R(rollRange) == rollHit. The roll is drawn only when the conditions
// before it hold.
struct SpawnRule {
  int spawnBelow;
  bool needsEnergy;
  int rollRange, rollHit;
};

// No spawn limit: the roll decides at any second.
constexpr int kAnySecond = INT_MAX;

// One row of a schedule: `routine` runs in every frame whose stageSeconds lies in first..last, and
// spawns by `spawn`.
struct WaveWindow {
  int first, last;
  SpawnRule spawn;
  void (*routine)();
};

using WaveSchedule = Table<WaveWindow>;

bool SpawnRoll(const SpawnRule& rule);

// Runs, in schedule order, every routine whose window holds stageSeconds.
void RunWaves(const WaveSchedule& schedule);

// ---- Checks a schedule runs on itself at compile time ------------------------------------------

// Each row's window is in order, its roll can hit, and its last spawn comes at least five seconds
// before the window closes, so at the normal frame rate the pool has emptied when the next routine
// takes it over.
constexpr bool RowsAreSound(const WaveSchedule& schedule) {
  for (const WaveWindow& w : schedule) {
    if (w.first > w.last || w.spawn.rollHit < 0 || w.spawn.rollHit >= w.spawn.rollRange) return false;
    if (w.last - (w.spawn.spawnBelow - 1) < 5) return false;
  }
  return true;
}

// The windows follow one another from `firstWindow` on with one quiet second before each, and
// what comes after them (the boss, or the clear by the clock) one quiet second after the last.
constexpr bool OneQuietSecondBetween(const WaveSchedule& schedule, int firstWindow, int afterFrom) {
  int next = firstWindow;
  for (const WaveWindow& w : schedule) {
    if (w.first != next) return false;
    next = w.last + 2;
  }
  return next == afterFrom;
}
