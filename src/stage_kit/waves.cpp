// The wave schedule's runner and its spawn roll.
#include "stage_kit/waves.h"

#include "platform/platform.h"
#include "stage_kit/stage.h"

bool SpawnRoll(const SpawnRule& rule) {
  if (rule.needsEnergy && energy < 1) return false;
  // kAnySecond never stops a spawn here, as the stage clock stops at 1000.
  if (stageSeconds >= rule.spawnBelow) return false;
  return Roll(rule.rollRange) == rule.rollHit;
}

void RunWaves(const WaveSchedule& schedule) {
  for (const WaveWindow& w : schedule) {
    // Both ends are inclusive, and every matching row runs in the same frame.
    if (w.first <= stageSeconds && stageSeconds <= w.last) w.routine();
  }
}
