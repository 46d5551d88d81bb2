// The eye boss, a big round monster with many eyes, shared by the stages that bring it: three
// phases (fans of bullets from the top edge; a loop with pairs of aimed triples; a swinging ring
// from a fixed point), and the loop and ring tables with the checks they run on themselves.
#pragma once

#include "stage_kit/boss.h"
#include "stage_kit/stage.h"

extern const BossDef kEyeBoss;

void UpdateBoss1Phase1();
void UpdateBoss1Phase2();
void UpdateBoss1Phase3();

// ---- Tables ---------------------------------------------------------------------------------------
namespace eye_boss::detail {
struct Table120 {
  int v[120];
};

// Phase 2's step in y: the sway table a quarter-turn and a bit ahead, so x and y trace a loop.
constexpr Table120 MakeLoopTable() {
  Table120 t{};
  for (int i = 0; i < 120; ++i) t.v[i] = swayTable[(i + 84) % 120];
  return t;
}

// Phase 3's turn of its ring in degrees: up to 30, down to -30, back to 0.
constexpr Table120 MakeRingSwing() {
  Table120 t{};
  for (int i = 0; i < 120; ++i) t.v[i] = i < 30 ? i + 1 : i < 90 ? 59 - i : i - 119;
  return t;
}

constexpr int Sum(const int* t) {
  int s = 0;
  for (int i = 0; i < 120; ++i) s += t[i];
  return s;
}

// Lowest and highest running sum of t[1], t[2], ... t[119], t[0]: how far a walk that starts
// at step 0 (and so first moves by entry 1) strays from where it began.
constexpr int MinWalk(const int* t) {
  int s = 0, m = 0;
  for (int i = 1; i <= 120; ++i) {
    s += t[i % 120];
    if (s < m) m = s;
  }
  return m;
}
constexpr int MaxWalk(const int* t) {
  int s = 0, m = 0;
  for (int i = 1; i <= 120; ++i) {
    s += t[i % 120];
    if (s > m) m = s;
  }
  return m;
}

constexpr bool StepsByOne(const int* t) {
  for (int i = 0; i < 120; ++i) {
    int d = t[(i + 1) % 120] - t[i];
    if (d != 1 && d != -1) return false;
  }
  return true;
}

inline constexpr Table120 kLoop = MakeLoopTable();
inline constexpr Table120 kRing = MakeRingSwing();

static_assert(kLoop.v[0] == -3 && kLoop.v[5] == -3 && kLoop.v[6] == -2 && kLoop.v[26] == 0 &&
                  kLoop.v[56] == 3 && kLoop.v[65] == 3 && kLoop.v[116] == -3 && kLoop.v[119] == -3,
              "the loop's steps in y");
static_assert(Sum(kLoop.v) == 0 && Sum(swayTable) == 0, "the loop closes every 120 frames");
static_assert(MinWalk(swayTable) == -1 && MaxWalk(swayTable) == 89, "from step 0 the loop spans x -1 .. +89");
static_assert(MinWalk(kLoop.v) == -45 && MaxWalk(kLoop.v) == 45, "from step 0 the loop spans y -45 .. +45");

static_assert(kRing.v[0] == 1 && kRing.v[29] == 30 && kRing.v[89] == -30 && kRing.v[119] == 0,
              "the ring swings 30 degrees either way");
static_assert(StepsByOne(kRing.v), "the ring turns one degree per ring, wrapping smoothly");
static_assert(Sum(kRing.v) == 0, "the ring's swing is balanced");
}  // namespace eye_boss::detail

inline constexpr const int (&loopTable)[120] = eye_boss::detail::kLoop.v;
inline constexpr const int (&ringSwing)[120] = eye_boss::detail::kRing.v;
