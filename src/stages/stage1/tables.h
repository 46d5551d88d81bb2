// Stage 1's fixed data: the wave schedule and the kinds of actor, each with the checks it runs on
// itself.
#pragma once

#include "stage_kit/kinds.h"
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
enum Kind { kRiser, kDiver, kLargeRock, kMediumRock, kSmallRock, kSwayer, kGunner, kKindCount };

// A rock's record carries its own speed, hit points and size; its row gives what a spawn or a split
// writes (a fragment's speed in x is +dx or -dx), and the boxes of a rock of that size.
inline constexpr ActorKind kKinds[kKindCount] = {
    // images, spawn, motion, hp, size, touch, ship box, shot box, points, sound, debris
    {&riserImage, &riserImage, {100, 154, kScreenHeight}, Rise(3), 0, 0, Touch::Harmless, {}, {}, 0, nullptr, false},
    {&diverImage1, &diverImage2, kTopEdgeSpawn, Fall(10), 1, 64, Touch::Hurts, ShipBox(64), ShotBox(64), 300, &hitSound, true},
    {&rockImage1, &rockImage1, {0, 354, -128}, OwnSpeedDown(0, 2), 6, 128, Touch::Hurts, ShipBox(128), ShotBox(128), 300, &rockSound, false},
    {&rockImage2, &rockImage2, {0, 0, 0}, OwnSpeedDown(1, 1), 3, 64, Touch::Hurts, ShipBox(64), ShotBox(64), 300, &rockSound, false},
    {&rockImage3, &rockImage3, {0, 0, 0}, OwnSpeedDown(1, 2), 1, 32, Touch::Hurts, ShipBox(32), ShotBox(32), 300, &rockSound, false},
    {&swayerImage1, &swayerImage2, {-200, 586, -128}, SwayDown(2, 6), 1, 64, Touch::Hurts, ShipBox(64), ShotBox(64), 300, &hitSound, true},
    {&gunnerImage, &gunnerImage, {0, 354, -32}, Fall(5), 1, 32, Touch::Hurts, ShipBox(32), ShotBox(32), 300, &hitSound, true},
};
static_assert(KindsAreSound(kKinds), "stage 1's kinds");

// A rock's size, held in its record's kind field.
enum RockSize { kLarge = 1, kMedium = 2, kSmall = 3 };
constexpr Kind RockKind(int rockSize) { return static_cast<Kind>(kLargeRock + rockSize - kLarge); }

// A rock's boxes reach as far right and down as its record's size.
constexpr HitBox RockShipBox(const EnemyRecord& e) { return ShipBox(e.size); }
constexpr HitBox RockShotBox(const EnemyRecord& e) { return ShotBox(e.size); }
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
static_assert((1 + 2 + 4) * kKinds[kLargeRock].points == 2100, "a whole large rock is worth 2100");
constexpr bool KilledLikeALargeRock(const ActorKind& k) {
  return k.points == kKinds[kLargeRock].points && k.sound == kKinds[kLargeRock].sound && !k.debris;
}
static_assert(KilledLikeALargeRock(kKinds[kMediumRock]) && KilledLikeALargeRock(kKinds[kSmallRock]),
              "a rock of any size is killed alike");

}  // namespace stage1
