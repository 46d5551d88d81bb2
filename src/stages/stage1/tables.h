// Stage 1's fixed data: the wave schedule, the kinds of actor, and the first boss's loop and ring
// tables, each row with the checks it runs on itself.
#pragma once

#include "stage_kit/hits.h"
#include "stage_kit/pool.h"
#include "stage_kit/stage.h"
#include "stage_kit/waves.h"
#include "stages/stage1/stage1.h"

namespace stage1 {

// ---- Wave schedule -------------------------------------------------------------------------------
// The risers run before the ship, in a window of their own; the other four share the enemies pool.
inline constexpr WaveWindow kRiserWindow[] = {{0, 29, {20, true, 16, 0}, UpdateRisers}};

enum Wave { kDivers, kRocks, kSwayers, kGunners, kWaveCount };
inline constexpr WaveWindow kSchedule[kWaveCount] = {
    {11, 44, {40, true, 16, 0}, UpdateDivers},
    {46, 94, {80, false, 31, 20}, UpdateRocks},  // rocks keep coming while the ship is lost
    {96, 144, {140, true, 11, 0}, UpdateSwayers},
    {146, 195, {190, true, 11, 0}, UpdateGunners},
};

inline constexpr int kBossFromSecond = 197;

static_assert(RowsAreSound(kRiserWindow) && RowsAreSound(kSchedule), "wave windows, spawn limits and rolls");
static_assert(OneQuietSecondBetween(kSchedule, 11, kBossFromSecond),
              "the waves of the enemies pool never meet, and each leaves one quiet second before the next");
static_assert(kRiserWindow[0].last >= kSchedule[kDivers].first, "risers and divers overlap");

// ---- The kinds of actor --------------------------------------------------------------------------
struct ActorKind {
  const int* image1;   // handle; image2 is the second animation frame (secondToggle 1)
  const int* image2;
  SpawnPoint spawn;
  int dx, dy;          // per frame; swayers add 2 * swayTable[step] to x
  int hp;              // 0: cannot be shot
  int size;
  HitBox shipBox, shotBox;  // a rock's boxes go by its record's size instead (RockShipBox)
  int killScore;
  const int* killSound;
  bool debris;         // a kill leaves a debris burst
};

enum Kind { kRiser, kDiver, kLargeRock, kMediumRock, kSmallRock, kSwayer, kGunner, kKindCount };

inline constexpr ActorKind kKinds[kKindCount] = {
    {&riserImage, &riserImage, {100, 154, kScreenHeight}, 0, -3, 0, 0, {}, {}, 0, nullptr, false},
    {&diverImage1, &diverImage2, {0, 354, 0}, 0, 10, 1, 64, ReachBox(32, 64), ReachBox(16, 64), 300, &hitSound, true},
    {&rockImage1, &rockImage1, {0, 354, -128}, 0, 2, 6, 128, {}, {}, 300, &rockSound, false},
    {&rockImage2, &rockImage2, {0, 0, 0}, 1, 1, 3, 64, {}, {}, 300, &rockSound, false},
    {&rockImage3, &rockImage3, {0, 0, 0}, 1, 2, 1, 32, {}, {}, 300, &rockSound, false},
    {&swayerImage1, &swayerImage2, {-200, 586, -128}, 0, 6, 1, 64, ReachBox(32, 64), ReachBox(16, 64), 300, &hitSound, true},
    {&gunnerImage, &gunnerImage, {0, 354, -32}, 0, 5, 1, 32, ReachBox(32, 32), ReachBox(16, 32), 300, &hitSound, true},
};

// A rock's size, held in its record's kind field.
enum RockSize { kLarge = 1, kMedium = 2, kSmall = 3 };
constexpr Kind RockKind(int rockSize) { return static_cast<Kind>(kLargeRock + rockSize - kLarge); }

// A rock's boxes reach as far right and down as its record's size.
constexpr HitBox RockShipBox(const EnemyRecord& e) { return ReachBox(32, e.size); }
constexpr HitBox RockShotBox(const EnemyRecord& e) { return ReachBox(16, e.size); }

constexpr int LastSpawnX(const ActorKind& a) { return a.spawn.x + a.spawn.xRange - 1; }
static_assert(kKinds[kRiser].spawn.x == 100 && LastSpawnX(kKinds[kRiser]) == 253, "risers rise from x 100 .. 253");
static_assert(kKinds[kDiver].spawn.xRange == 354 && kKinds[kGunner].spawn.xRange == 354 &&
                  kKinds[kLargeRock].spawn.xRange == 354,
              "divers, rocks and gunners start at x 0 .. 353");
static_assert(kKinds[kSwayer].spawn.x == -200 && LastSpawnX(kKinds[kSwayer]) == 385, "swayers start at x -200 .. 385");
static_assert(kKinds[kLargeRock].hp == 2 * kKinds[kMediumRock].hp && kKinds[kSmallRock].hp == 1,
              "a large rock takes 6 hits, a medium one 3, a small one 1");
static_assert(kKinds[kLargeRock].size == 2 * kKinds[kMediumRock].size &&
                  kKinds[kMediumRock].size == 2 * kKinds[kSmallRock].size,
              "each split halves the rock");
static_assert((1 + 2 + 4) * kKinds[kLargeRock].killScore == 2100, "a whole large rock is worth 2100");

// ---- The first boss ------------------------------------------------------------------------------
namespace detail {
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
}  // namespace detail

inline constexpr const int (&loopTable)[120] = detail::kLoop.v;
inline constexpr const int (&ringSwing)[120] = detail::kRing.v;

}  // namespace stage1
