// The runner's per-frame invariant check for soak runs: ranges the game's own rules keep every
// value in, so a value outside them means memory or logic went wrong somewhere.
#include <cmath>
#include <cstdio>

#include "platform/headless/harness.h"
#include "sim.h"
#include "stage_kit/stage.h"

namespace sim {

namespace {

template <typename Record, int N>
bool FlagsValid(const Record (&pool)[N], const char* name, std::string& what) {
  for (int i = 0; i < N; ++i) {
    if (pool[i].active != 0 && pool[i].active != 1) {
      what = std::string(name) + "[" + std::to_string(i) + "].active is " + std::to_string(pool[i].active);
      return false;
    }
  }
  return true;
}

// Real-valued actors: an active record's position and motion must stay finite.
template <typename Record, int N>
bool MotionFinite(const Record (&pool)[N], const char* name, std::string& what) {
  for (int i = 0; i < N; ++i) {
    const Record& r = pool[i];
    if (r.active == 0) continue;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.vx) || !std::isfinite(r.vy)) {
      char line[160];
      std::snprintf(line, sizeof line, "%s[%d] is not finite (x %g, y %g, vx %g, vy %g)", name, i, r.x, r.y,
                    r.vx, r.vy);
      what = line;
      return false;
    }
  }
  return true;
}

bool InRange(long long value, long long lo, long long hi, const char* name, std::string& what) {
  if (value >= lo && value <= hi) return true;
  what = std::string(name) + " is " + std::to_string(value) + ", outside " + std::to_string(lo) + ".." +
         std::to_string(hi);
  return false;
}

}  // namespace

InvariantCheck::InvariantCheck(int startEnergy) {
  // A game starts with 5 (or what the runner was told) and five extends can add one each.
  const int start = startEnergy > 5 ? startEnergy : 5;
  lowestEnergy_ = startEnergy < 0 ? startEnergy : 0;
  highestEnergy_ = start + 5;
}

bool InvariantCheck::Frame(bool inStage, std::string& what) {
  // Score only grows, except when a new game or a continue sets it back to 0; the best score only grows.
  if (score < 0 || (score < lastScore_ && score != 0)) {
    what = "score went from " + std::to_string(lastScore_) + " to " + std::to_string(score);
    return false;
  }
  if (hiScore < lastHiScore_) {
    what = "hiScore went down from " + std::to_string(lastHiScore_) + " to " + std::to_string(hiScore);
    return false;
  }
  lastScore_ = score;
  lastHiScore_ = hiScore;

  // The mixer streams one piece of music at a time: the game must never start one over another.
  if (harness::TracksCutShort() != 0) {
    what = "music was started while other music was playing";
    return false;
  }

  if (!InRange(energy, lowestEnergy_, highestEnergy_, "energy", what)) return false;
  if (!InRange(extendLevel, 0, 5, "extendLevel", what)) return false;
  if (!InRange(stageSeconds, 0, 1000, "stageSeconds", what)) return false;
  if (!InRange(secondToggle, 0, 1, "secondToggle", what)) return false;
  if (!InRange(gameOverTimer, 0, 200, "gameOverTimer", what)) return false;
  if (!InRange(bossPhase, kBossEntering, kBossDestroyed, "bossPhase", what)) return false;
  if (!InRange(playerState, kShipFlying, kShipBlinking, "playerState", what)) return false;
  if (!InRange(shotCooldown, 0, 5, "shotCooldown", what)) return false;
  if (inStage) {
    // A move is tested before it is made, so one step of 6 can carry the ship past a bound.
    if (!InRange(playerX, -6, 358, "playerX", what)) return false;
    if (!InRange(playerY, -6, 423, "playerY", what)) return false;
    if (!InRange(bossHp, 0, 77, "bossHp", what)) return false;  // 0 only before the first stage starts
  }

  if (!FlagsValid(playerShots, "playerShots", what) || !FlagsValid(enemyShots, "enemyShots", what) ||
      !FlagsValid(enemies, "enemies", what) || !FlagsValid(extraEnemies, "extraEnemies", what) ||
      !FlagsValid(risers, "risers", what) || !FlagsValid(bossShots, "bossShots", what) ||
      !FlagsValid(burstShots, "burstShots", what) || !FlagsValid(debris, "debris", what) ||
      !FlagsValid(fireworks, "fireworks", what)) {
    return false;
  }
  return MotionFinite(bossShots, "bossShots", what) && MotionFinite(burstShots, "burstShots", what) &&
         MotionFinite(debris, "debris", what);
}

}  // namespace sim
