// The numbers every stage shares: where the ship and the boss start, how strong a boss phase is,
// how long a frame lasts, and the game's own value of pi.
#pragma once

#include "platform/platform.h"

// The ship's start and respawn point (top-left of its picture).
constexpr int kShipHomeX = 176;
constexpr int kShipHomeY = 400;

constexpr int kStartEnergy = 5;        // a new game, and a continue
constexpr int kGameOverFrames = 200;   // game over shows this long before the continue prompt

// Every boss is treated as a 128-pixel square.
constexpr int kBossSize = 128;
constexpr int kBossHits = 77;          // hits that end a boss phase
constexpr int kBossParkX = 128;        // where a boss waits above the window before it comes down
constexpr int kBossParkY = -128;
constexpr int kBossClearedY = -150;    // out of reach, while the clear sequence runs

// A stage frame lasts at least this long.
constexpr int kFrameMs = 17;

// The game's own value of pi: the whole degrees that aims truncate to depend on it.
constexpr double kPi = 3.1415926535;
constexpr double Radians(double degrees) { return degrees * kPi / 180; }
constexpr double Degrees(double radians) { return radians * 180 / kPi; }

// True once a point has reached or passed an edge of the window.
template <typename T>
constexpr bool AtOrPastAnEdge(T x, T y) {
  return x <= 0 || x >= kScreenWidth || y <= 0 || y >= kScreenHeight;
}
