// Stage 5: the last boss's entry, bouts, return and switch, its rain and bursts, and a whole
// stage played to its clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "stage_kit/stage_frame.h"
#include "stages/stage5/stage5.h"
#include "support/game_fixture.h"
#include "support/stage_bot.h"

namespace {

using Point = std::pair<int, int>;

// Every table row below has a name; gtest shows it instead of the row's bytes.
template <typename Row>
auto operator<<(std::ostream& os, const Row& row) -> decltype(row.name, os) {
  // Enabled only for types with a name member, through the decltype in the return type, so gtest
  // prints a parameter row as its name instead of its raw bytes.
  return os << row.name;
}

// Moves the game's generator forward until `rolls`, drawing from where it stands, gives true;
// leaves it just before those draws. Lets a case pick what the routine under test will roll.
void SeekRolls(const std::function<bool()>& rolls) {
  // Each try saves the generator, runs the rolls, then restores it. If the rolls were wanted it
  // returns with the state untouched; if not, it spends one GameRand and tries from the next
  // state. After a million tries it records a failure and leaves the generator wherever the search
  // stopped.
  for (int tries = 0; tries < 1000000; ++tries) {
    uint32_t state = GetGameRandState();
    bool wanted = rolls();
    SetGameRandState(state);
    if (wanted) return;
    GameRand();
  }
  ADD_FAILURE() << "no generator state gives the wanted rolls";
}

// Rolls that make a frame of the rain (and of the bursts, with their chance; 0 for phase 1)
// spawn nothing and burst nothing.
void SeekQuietFrame(int burstChance) {
  // The rain roll R(11) must not be 1, since 1 spawns a falling bullet as the spawn test shows.
  // The burst roll must not be 1 either; with a chance of 0 that second roll is not drawn at all,
  // matching phase 1, which has no bursts.
  SeekRolls([&] { return Roll(11) != 1 && (burstChance == 0 || Roll(burstChance) != 1); });
}

// Gives the positions of every image draw of one handle in the current frame's records, in drawing
// order. Calling ClearRecords before the routine limits this to one call.
std::vector<Point> DrawsAt(int handle) {
  std::vector<Point> at;
  for (const auto& d : harness::FrameDraws()) {
    if (d.kind == harness::DrawRecord::Image && d.handle == handle) at.emplace_back(d.x, d.y);
  }
  return at;
}

// Counts Play records of one handle since the last ClearRecords; Stop records are ignored.
int PlaysOf(int sound) {
  int n = 0;
  for (const auto& s : harness::Sounds()) {
    if (s.kind == harness::SoundRecord::Play && s.handle == sound) ++n;
  }
  return n;
}

// Loads stage 5's boss, falling and burst bullet pictures at indices 1 to 5, and the hit sound.
// The asserts stop every case when DATA is not beside the run. The boss starts at (128, 10) with
// steps of 1 and 77 hit points, and the score at 1234 so any points scored show up.
class Stage5Test : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ReloadImage(bossImage, "DATA\\bosu05.png");
    const char* falling[5] = {"DATA\\btama01.png", "DATA\\btama02.png", "DATA\\btama03.png",
                              "DATA\\btama04.png", "DATA\\btama05.png"};
    const char* burst[5] = {"DATA\\ctama01.png", "DATA\\ctama02.png", "DATA\\ctama03.png",
                            "DATA\\ctama04.png", "DATA\\ctama05.png"};
    for (int k = 1; k <= 5; ++k) {
      ReloadImage(fallingShotImages[k], falling[k - 1]);
      ReloadImage(burstShotImages[k], burst[k - 1]);
    }
    ReloadSound(hitSound, "MUSIC\\teki.wav");
    ASSERT_NE(bossImage, -1) << "run from the build folder, where DATA/ is built";
    ASSERT_NE(burstShotImages[5], -1);
    harness::ClearRecords();
    secondBout = false;
    energy = 5;
    score = 1234;
    playerX = 176;
    playerY = 400;
    playerState = 0;
    bossX = 128;
    bossY = 10;
    bossDx = 1;
    bossDy = 1;
    bossHp = 77;
  }

  // kind picks fallingShotImages[kind] for the draw; the record is live and all its other fields
  // are zero.
  static void PutFalling(EnemyRecord* pool, int slot, int x, int y, int kind = 1) {
    pool[slot] = EnemyRecord{x, y, 0, 0, 0, 0, kind, 1, 0};
  }
  // Kind 5 by default, the colour phase 3 bursts use. The shape tests count kind 5 to tell new
  // bullets from kind-1 filler.
  static void PutBurst(int slot, double x, double y, double vx, double vy, int kind = 5) {
    burstShots[slot] = BurstShot{x, y, vx, vy, kind, 1};
  }
};

// ---- The boss sequence -----------------------------------------------------------------------

TEST_F(Stage5Test, EntryComesDownThenPhaseOneMovesOnTheSameFrame) {
  // Each call moves the entry 1 down and draws the boss at its new y. After 138 calls it stands at
  // -10, still in phase 0. The 139th call brings it to 11 and hands over to phase 1, which steps
  // by (1, 1) and draws it again at (129, 12).
  bossPhase = 0;
  bossY = -128;
  for (int frame = 1; frame <= 138; ++frame) {
    harness::ClearRecords();
    Stage5BossBlock();
    ASSERT_EQ(bossPhase, 0) << "frame " << frame;
    ASSERT_EQ(DrawsAt(bossImage), (std::vector<Point>{{128, -128 + frame}}));
  }
  // Frame 139: the entry reaches y 11 and phase 1 takes its first step at once.
  harness::ClearRecords();
  Stage5BossBlock();
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(DrawsAt(bossImage), (std::vector<Point>{{128, 11}, {129, 12}}));
}

struct ReturnCase {
  const char* name;
  int fromX, fromY;
};

class Stage5ReturnTest : public Stage5Test, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(Stage5ReturnTest, OnePixelPerAxisToTheTopCentreWithHitPointsHeld) {
  const ReturnCase& c = GetParam();
  bossPhase = 2;
  bossX = c.fromX;
  bossY = c.fromY;
  // Each axis steps 1 toward (128, 10) until it matches, so the longer distance sets the count.
  // From (200, 300), x arrives after 72 frames and stays; y needs 290.
  int frames = std::max(std::abs(c.fromX - 128), std::abs(c.fromY - 10));
  if (frames == 0) frames = 1;  // already there: one frame of return, then phase 3
  for (int frame = 1; frame <= frames; ++frame) {
    int lastX = bossX, lastY = bossY;
    // Reset to 12 before every call; the return puts 77 back each frame, so hits taken while it
    // flies home are lost.
    bossHp = 12;  // hits taken during the return
    // Phase 3 runs on the arrival frame, so its rolls are made quiet to keep bullets and draws of
    // other pictures out of the check.
    if (frame == frames) SeekQuietFrame(16);
    harness::ClearRecords();
    Stage5BossBlock();
    ASSERT_EQ(bossHp, 77) << "frame " << frame;
    // The sign expression gives +1 below the target, -1 above it and 0 once there.
    ASSERT_EQ(bossX - lastX, (lastX < 128) - (lastX > 128)) << "frame " << frame;
    ASSERT_EQ(bossY - lastY, (lastY < 10) - (lastY > 10)) << "frame " << frame;
    if (frame < frames) {
      ASSERT_EQ(bossPhase, 2) << "frame " << frame;
      ASSERT_EQ(DrawsAt(bossImage).size(), 1u);
    }
  }
  // Phase 3 starts on the frame of arrival and draws the boss once more, in place.
  EXPECT_EQ(bossPhase, 3);
  EXPECT_EQ(DrawsAt(bossImage), (std::vector<Point>{{128, 10}, {128, 10}}));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Stage5ReturnTest,
    ::testing::Values(ReturnCase{"DiagonalThenStraightUp", 200, 300}, ReturnCase{"FromTheTopLeftCorner", -3, -3},
                      ReturnCase{"StraightAcross", 260, 10}, ReturnCase{"AlreadyHome", 128, 10}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(Stage5Test, FirstBoutDefeatSwitchesBoutsWithOneFrameWithoutBoss) {
  // No hit points are lost here; phase 4 with 77 stands for the defeat. The call alone must switch
  // to the second bout without drawing, rolling or parking the boss.
  bossPhase = 4;  // what the player's 77th hit of phase 3 leaves
  bossHp = 77;
  bossDx = -3;
  uint32_t before = GetGameRandState();
  Stage5BossBlock();
  EXPECT_EQ(ClearStep(kStage5), 0);
  EXPECT_TRUE(secondBout);
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(bossHp, 77);
  EXPECT_TRUE(DrawsAt(bossImage).empty()) << "the boss is not drawn on the switch frame";
  EXPECT_EQ(GetGameRandState(), before) << "no attack and no fireworks ran";
  EXPECT_EQ(bossY, 10) << "not parked: no clear sequence in the first bout";

  harness::ClearRecords();
  Stage5BossBlock();
  // The first call of the second bout draws the boss at 128 - 3: it keeps the x step of -3 left
  // from the first bout.
  EXPECT_EQ(DrawsAt(bossImage), (std::vector<Point>{{125, 10}}));
}

TEST_F(Stage5Test, SecondBoutDefeatGoesStraightToTheClear) {
  secondBout = true;
  bossPhase = 2;  // what the player's 77th hit of the final phase leaves
  clearSeconds = 9;
  // Phase 2 of the second bout goes to phase 4 at once and parks the boss off screen at (128,
  // -150) without drawing it. ClearStep gives 0 while clearSeconds is 9 and StageCleared once it
  // is 10.
  Stage5BossBlock();
  EXPECT_EQ(bossPhase, 4);
  EXPECT_TRUE(DrawsAt(bossImage).empty());
  EXPECT_EQ(ClearStep(kStage5), 0);
  EXPECT_EQ(bossX, 128);
  EXPECT_EQ(bossY, -150);
  clearSeconds = 10;
  Stage5BossBlock();
  EXPECT_EQ(ClearStep(kStage5), StageCleared);
}

// ---- Movement --------------------------------------------------------------------------------

TEST_F(Stage5Test, PhaseOneBounceSpeedsUpAtTheFirstLimitOfEachAxis) {
  bossPhase = 1;
  bossX = 128;
  bossY = 11;
  // Exploding with a timer that never runs out, the ship takes no hits, so only the boss moves in
  // this case.
  playerState = 1;  // the rain leaves the ship alone
  playerTimer = 1000000;
  int minX = bossX, maxX = bossX, minY = bossY, maxY = bossY;
  int frames = 0;
  // From (128, 11) with steps of 1, x meets its limit first: at 258, after 130 frames.
  while (bossDx == 1) {
    Stage5BossPhase1();
    ++frames;
    ASSERT_LT(frames, 1000);
  }
  // 128 plus 130 steps of 1 reaches 258. The 131st call turns there and takes its first step of
  // -3, leaving 255.
  EXPECT_EQ(frames, 131);
  EXPECT_EQ(bossX, 255);
  EXPECT_EQ(bossDx, -3);
  EXPECT_EQ(bossDy, 1) << "the y step stays 1 until y meets its own limit";
  // After the turn x always moves 3 a frame. y moves by its current step until it meets its own
  // limit and becomes 3 as well. The ranges -3 to 260 and -3 to 325, with x below 0 and y above
  // 322 actually seen, show the boss overshoots a limit by up to one step before turning.
  for (int i = 0; i < 3000; ++i) {
    int lastX = bossX, lastY = bossY;
    Stage5BossPhase1();
    ASSERT_EQ(std::abs(bossX - lastX), 3);
    ASSERT_EQ(std::abs(bossY - lastY), std::abs(bossDy));
    minX = std::min(minX, bossX);
    maxX = std::max(maxX, bossX);
    minY = std::min(minY, bossY);
    maxY = std::max(maxY, bossY);
  }
  EXPECT_EQ(std::abs(bossDy), 3);
  EXPECT_GE(minX, -3);
  EXPECT_LE(maxX, 260);
  EXPECT_GE(minY, -3);
  EXPECT_LE(maxY, 325);
  EXPECT_LT(minX, 0);
  EXPECT_GT(maxY, 322);
}

struct SweepCase {
  const char* name;
  int x, dx;
  int wantX, wantDx;
};

class Stage5SweepTest : public Stage5Test, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Stage5SweepTest, FinalSweepKeepsTheStepLeftFromPhaseOne) {
  const SweepCase& c = GetParam();
  secondBout = true;
  bossPhase = 1;
  bossX = c.x;
  bossY = 10;
  bossDx = c.dx;
  bossDy = -3;
  // Final attack rolls R(11), then R(6) for bursts, and both are made quiet.
  SeekQuietFrame(6);
  Stage5BossBlock();
  EXPECT_EQ(bossX, c.wantX);
  EXPECT_EQ(bossDx, c.wantDx);
  EXPECT_EQ(bossY, 10);
  EXPECT_EQ(bossDy, -3) << "the sweep leaves bossDy alone";
  EXPECT_EQ(DrawsAt(bossImage), (std::vector<Point>{{c.wantX, 10}}));
}

// The cases show the turn is judged on x before the step. From 258 going right it turns and lands
// at 255, and from -1 going left it lands at 2. At 257 going right it still steps to 260.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stage5SweepTest,
    ::testing::Values(SweepCase{"LastWentRight", 128, 3, 131, 3}, SweepCase{"LastWentLeft", 128, -3, 125, -3},
                      SweepCase{"TurnsPastTheRightLimit", 258, 3, 255, -3},
                      SweepCase{"TurnsPastTheLeftLimit", -1, -3, 2, 3},
                      SweepCase{"AtTheRightLimitStillGoes", 257, 3, 260, 3}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// ---- The rain ---------------------------------------------------------------------------------

struct AttackCase {
  const char* name;
  // Attack routine called once per case, standing for one frame.
  void (*routine)();
  bool secondBout;
  // Array of falling bullets this routine spawns into and moves: extraEnemies in phase 1, enemies
  // otherwise.
  EnemyRecord* pool;
  // Denominator of the burst roll the routine draws after the rain roll.
  int burstChance;  // 0: no bursts
};

const AttackCase kAttacks[] = {
    {"PhaseOne", Stage5BossPhase1, false, extraEnemies, 0},
    {"PhaseThree", Stage5BossPhase3, false, enemies, 16},
    {"Final", Stage5BossFinal, true, enemies, 6},
};

class Stage5RainTest : public Stage5Test, public ::testing::WithParamInterface<AttackCase> {};

// Slots 0 to 9 are filled with bullets at y 250; a spawn roll then finds no room, because slot 10
// is never used. With slot 4 freed, the spawn takes it. The x is R(386), the kind is 1 + R(5),
// drawn in that order after the chance roll, and y starts at -16 and falls 6 in the same call,
// ending at -10.
TEST_P(Stage5RainTest, SpawnFillsTheFirstFreeSlotButNeverTheEleventh) {
  const AttackCase& c = GetParam();
  secondBout = c.secondBout;
  bossX = 100;
  bossY = 100;
  // Ten bullets too low to burst and far from the ship.
  for (int i = 0; i < 10; ++i) PutFalling(c.pool, i, 30 * i, 250, 2);

  SeekRolls([] { return Roll(11) == 1; });
  c.routine();
  EXPECT_EQ(c.pool[10].active, 0) << "slot 10 stays empty";
  EXPECT_EQ(CountActive(c.pool, kEnemyCount), 10);

  c.pool[4].active = 0;
  SeekRolls([] { return Roll(11) == 1; });
  uint32_t state = GetGameRandState();
  Roll(11);
  int wantX = Roll(386);
  int wantKind = 1 + Roll(5);
  SetGameRandState(state);
  c.routine();
  EXPECT_EQ(c.pool[4].active, 1);
  EXPECT_EQ(c.pool[4].x, wantX);
  EXPECT_EQ(c.pool[4].y, -16 + 6) << "spawned at -16 and fallen once";
  EXPECT_EQ(c.pool[4].kind, wantKind);
  EXPECT_EQ(c.pool[10].active, 0);
}

// With every usable slot full, the spawn roll of 1 rolls neither position nor colour. The
// generator moves only by the chance roll and, where there is one, the burst roll.
TEST_P(Stage5RainTest, FullRainSlotsDrawOnlyTheChanceRoll) {
  const AttackCase& c = GetParam();
  secondBout = c.secondBout;
  for (int i = 0; i < 10; ++i) PutFalling(c.pool, i, 30 * i, 250, 2);
  SeekRolls([&] { return Roll(11) == 1 && (c.burstChance == 0 || Roll(c.burstChance) != 1); });
  uint32_t state = GetGameRandState();
  Roll(11);
  if (c.burstChance != 0) Roll(c.burstChance);
  uint32_t want = GetGameRandState();
  SetGameRandState(state);
  c.routine();
  EXPECT_EQ(GetGameRandState(), want) << "nothing spawned, so no position or colour was rolled";
}

// Both bullets are drawn where they stood, then fall 6. Slot 8 goes from 300 to 306; slot 7 ends,
// because 444 + 6 reaches the bottom.
TEST_P(Stage5RainTest, FallingBulletIsDrawnThenFallsAndEndsAtTheBottom) {
  const AttackCase& c = GetParam();
  secondBout = c.secondBout;
  PutFalling(c.pool, 7, 40, 444, 3);
  PutFalling(c.pool, 8, 80, 300, 4);
  SeekQuietFrame(c.burstChance);
  c.routine();
  EXPECT_EQ(DrawsAt(fallingShotImages[3]), (std::vector<Point>{{40, 444}}));
  EXPECT_EQ(DrawsAt(fallingShotImages[4]), (std::vector<Point>{{80, 300}}));
  EXPECT_EQ(c.pool[7].active, 0) << "444 + 6 reaches the bottom";
  EXPECT_EQ(c.pool[8].y, 306);
}

INSTANTIATE_TEST_SUITE_P(Routines, Stage5RainTest, ::testing::ValuesIn(kAttacks),
                         [](const ::testing::TestParamInfo<AttackCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Hits on the ship and shots against bullets -------------------------------------------------

struct ShipBoxCase {
  const char* name;
  // The burst bullet is compared with its real coordinates, so a half-pixel offset moves the box
  // edges. A falling bullet at (100, 100) hits a ship at 68 to 116 on each axis.
  bool burst;  // a burst bullet at (100.5, 100.5) instead of a falling one at (100, 100)
  int playerX, playerY, playerState;
  bool hit;
};

class Stage5ShipBoxTest : public Stage5Test, public ::testing::WithParamInterface<ShipBoxCase> {};

// For a burst at 100.5 the box runs from 68.5 to 116.5. A ship at x 68 misses and x 69 hits, 116
// hits and 117 misses. A hit takes one energy, sets state 1 with timer 10 and places the blast at
// the ship. Blinking (state 2) and exploding (state 1) ships are never hit.
TEST_P(Stage5ShipBoxTest, BulletBoxAroundTheShip) {
  const ShipBoxCase& c = GetParam();
  playerX = c.playerX;
  playerY = c.playerY;
  playerState = c.playerState;
  playerTimer = 7;
  if (c.burst) {
    PutBurst(20, 100.5, 100.5, 0, 0);
    SeekQuietFrame(16);
    Stage5BossPhase3();
  } else {
    PutFalling(extraEnemies, 3, 100, 100);
    SeekQuietFrame(0);
    Stage5BossPhase1();
  }
  if (c.hit) {
    EXPECT_EQ(energy, 4);
    EXPECT_EQ(playerState, 1);
    EXPECT_EQ(playerTimer, 10);
    EXPECT_EQ(blastX, c.playerX);
    EXPECT_EQ(blastY, c.playerY);
  } else {
    EXPECT_EQ(energy, 5);
    EXPECT_EQ(playerState, c.playerState);
  }
  EXPECT_EQ(c.burst ? burstShots[20].active : extraEnemies[3].active, 1) << "the bullet stays in play";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Stage5ShipBoxTest,
    ::testing::Values(ShipBoxCase{"FallingTopLeftCorner", false, 68, 68, 0, true},
                      ShipBoxCase{"FallingLeftOfBox", false, 67, 68, 0, false},
                      ShipBoxCase{"FallingAboveBox", false, 68, 67, 0, false},
                      ShipBoxCase{"FallingBottomRightCorner", false, 116, 116, 0, true},
                      ShipBoxCase{"FallingRightOfBox", false, 117, 116, 0, false},
                      ShipBoxCase{"FallingBelowBox", false, 116, 117, 0, false},
                      ShipBoxCase{"FallingWhileBlinking", false, 100, 100, 2, false},
                      ShipBoxCase{"BurstComparedAsRealsLeft", true, 68, 80, 0, false},
                      ShipBoxCase{"BurstInsideLeft", true, 69, 80, 0, true},
                      ShipBoxCase{"BurstInsideRight", true, 116, 116, 0, true},
                      ShipBoxCase{"BurstRightOfBox", true, 117, 116, 0, false},
                      ShipBoxCase{"BurstWhileExploding", true, 100, 100, 1, false}),
    [](const ::testing::TestParamInfo<ShipBoxCase>& info) { return std::string(info.param.name); });

// Two falling bullets and one burst bullet all overlap the ship in one call, yet energy drops only
// from 5 to 4, and none of the three bullets is removed.
TEST_F(Stage5Test, AtMostOneHitPerFrameAcrossRainAndBursts) {
  PutFalling(enemies, 0, 170, 390);
  PutFalling(enemies, 1, 172, 392);
  PutBurst(0, 171.0, 391.0, 0, 0);
  SeekQuietFrame(16);
  Stage5BossPhase3();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(enemies[0].active + enemies[1].active + burstShots[0].active, 3);
}

struct ShotBoxCase {
  const char* name;
  int shotX, shotY;
  bool removes;
};

class Stage5ShotBoxTest : public Stage5Test, public ::testing::WithParamInterface<ShotBoxCase> {};

// A shot removes a falling bullet at (100, 100) when its x and y are each in 52 to 116. Both the
// shot and the bullet go, one hit sound plays and the score is unchanged.
TEST_P(Stage5ShotBoxTest, ShotAgainstAFallingBullet) {
  const ShotBoxCase& c = GetParam();
  PutFalling(extraEnemies, 5, 100, 100);
  playerShots[40] = PlayerShot{c.shotX, c.shotY, 1};
  SeekQuietFrame(0);
  harness::ClearRecords();
  Stage5BossPhase1();
  EXPECT_EQ(extraEnemies[5].active, c.removes ? 0 : 1);
  EXPECT_EQ(playerShots[40].active, c.removes ? 0 : 1);
  EXPECT_EQ(PlaysOf(hitSound), c.removes ? 1 : 0);
  EXPECT_EQ(score, 1234) << "shooting bullets down scores nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Stage5ShotBoxTest,
    ::testing::Values(ShotBoxCase{"TopLeftCorner", 52, 52, true}, ShotBoxCase{"LeftOfBox", 51, 52, false},
                      ShotBoxCase{"AboveBox", 52, 51, false}, ShotBoxCase{"BottomRightCorner", 116, 116, true},
                      ShotBoxCase{"RightOfBox", 117, 116, false}, ShotBoxCase{"BelowBox", 116, 117, false}),
    [](const ::testing::TestParamInfo<ShotBoxCase>& info) { return std::string(info.param.name); });

// The shot overlaps slots 1 and 6, and both go with two hit sounds, so it is not stopped by its
// first hit. Slot 9 at x 300 stays.
TEST_F(Stage5Test, OneShotRemovesEveryFallingBulletItOverlaps) {
  PutFalling(extraEnemies, 1, 100, 100);
  PutFalling(extraEnemies, 6, 110, 90);
  PutFalling(extraEnemies, 9, 300, 100);
  playerShots[0] = PlayerShot{105, 95, 1};
  SeekQuietFrame(0);
  harness::ClearRecords();
  Stage5BossPhase1();
  EXPECT_EQ(extraEnemies[1].active, 0);
  EXPECT_EQ(extraEnemies[6].active, 0);
  EXPECT_EQ(extraEnemies[9].active, 1);
  EXPECT_EQ(PlaysOf(hitSound), 2);
  EXPECT_EQ(score, 1234);
}

TEST_F(Stage5Test, TheZeroDegreePairFallsToOneShot) {
  bossPhase = 3;
  PutFalling(enemies, 2, 100, 150);
  // Rolls of no spawn, a burst on R(16) and a pick of 2 burst enemies[2] into a ring of ten at
  // 40-degree steps. The first bullet is at 0 degrees and the last at 360, so they share a heading
  // of speed 2.
  SeekRolls([] { return Roll(11) != 1 && Roll(16) == 1 && Roll(6) == 2; });
  Stage5BossPhase3();
  ASSERT_EQ(CountActive(burstShots), 10);
  // 0 and 360 degrees: the first and last bullet of the ring travel together.
  EXPECT_DOUBLE_EQ(burstShots[0].x, burstShots[9].x);
  EXPECT_NEAR(burstShots[0].y, burstShots[9].y, 1e-9);
  EXPECT_DOUBLE_EQ(burstShots[0].vx, 2.0);

  // After 19 more quiet frames the ring has spread, so a shot 10 right of the pair reaches only
  // those two: eight bullets remain, two hit sounds play and no points are scored.
  for (int i = 0; i < 19; ++i) {
    SeekQuietFrame(16);
    Stage5BossPhase3();
  }
  ASSERT_EQ(CountActive(burstShots), 10);
  // Just right of the 40 and 320 degree bullets' reach, inside the pair's.
  playerShots[3] = PlayerShot{static_cast<int>(burstShots[0].x) + 10, static_cast<int>(burstShots[0].y), 1};
  SeekQuietFrame(16);
  harness::ClearRecords();
  Stage5BossPhase3();
  EXPECT_EQ(burstShots[0].active, 0);
  EXPECT_EQ(burstShots[9].active, 0);
  EXPECT_EQ(CountActive(burstShots), 8);
  EXPECT_EQ(playerShots[3].active, 0);
  EXPECT_EQ(PlaysOf(hitSound), 2);
  EXPECT_EQ(score, 1234);
}

// ---- Bursts ----------------------------------------------------------------------------------

struct BurstCase {
  const char* name;
  // Free burst records: none, only record 57, or the whole pool; filled records use kind 1, so
  // they are not counted as placed.
  int freeRecords;  // 0, 1 (record 57) or all 101
  int fallingY;     // before this frame's fall of 6
  bool pickedActive;
  // Kind-5 burst bullets the case expects in the pool after the call.
  int wantPlaced;
};

class Stage5BurstTest : public Stage5Test, public ::testing::WithParamInterface<BurstCase> {};

// The pick R(6) == 2 chooses enemies[2]. A burst needs room in the pool and the bullet's y, after
// its fall, under 220: 213 + 6 = 219 bursts, 214 + 6 = 220 does not. The falling bullet is used up
// only when at least one burst bullet was placed. The new bullets are drawn at its fallen
// position, and one already moved (x 100 + 2 for heading 0).
TEST_P(Stage5BurstTest, PhaseThreeBurstsThePickedBullet) {
  const BurstCase& c = GetParam();
  bossPhase = 3;
  if (c.freeRecords < kBurstShotCount) {
    for (int i = 0; i < kBurstShotCount; ++i) PutBurst(i, 300, 300, 0, 0, 1);
    if (c.freeRecords == 1) burstShots[57].active = 0;
  }
  if (c.pickedActive) PutFalling(enemies, 2, 100, c.fallingY, 3);
  PutFalling(enemies, 7, 200, 100, 3);  // only the first six records can burst
  SeekRolls([] { return Roll(11) != 1 && Roll(16) == 1 && Roll(6) == 2; });
  harness::ClearRecords();
  Stage5BossPhase3();

  int placed = 0;
  for (const auto& b : burstShots) {
    if (b.active == 1 && b.kind == 5) ++placed;
  }
  EXPECT_EQ(placed, c.wantPlaced);
  EXPECT_EQ(enemies[7].active, 1);
  if (c.pickedActive) {
    EXPECT_EQ(enemies[2].active, c.wantPlaced > 0 ? 0 : 1)
        << "a falling bullet is used up only when a burst bullet found room";
  }
  // New burst bullets are drawn on their first frame where the falling bullet was.
  EXPECT_EQ(DrawsAt(burstShotImages[5]).size(), static_cast<size_t>(c.wantPlaced));
  for (const Point& p : DrawsAt(burstShotImages[5])) EXPECT_EQ(p, Point(100, c.fallingY + 6));
  if (c.wantPlaced == 1) {
    EXPECT_DOUBLE_EQ(burstShots[57].vx, 2.0) << "the one bullet placed takes the first heading";
    EXPECT_DOUBLE_EQ(burstShots[57].x, 102.0);
  }
  if (c.wantPlaced == 10) {
    for (int i = 0; i < 10; ++i) {
      double a = 40 * i * 3.1415926535 / 180;
      EXPECT_NEAR(burstShots[i].vx, 2 * std::cos(a), 1e-12) << i;
      EXPECT_NEAR(burstShots[i].vy, 2 * std::sin(a), 1e-12) << i;
      EXPECT_NEAR(burstShots[i].x, 100 + burstShots[i].vx, 1e-12) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stage5BurstTest,
    ::testing::Values(BurstCase{"RoomForAllTen", kBurstShotCount, 100, true, 10},
                      BurstCase{"OneFreeRecord", 1, 100, true, 1},
                      BurstCase{"FullPoolPlacesNoneAndTheBulletFallsOn", 0, 100, true, 0},
                      BurstCase{"StillAbove220AfterItsFall", kBurstShotCount, 213, true, 10},
                      BurstCase{"At220AfterItsFall", kBurstShotCount, 214, true, 0},
                      BurstCase{"PickedRecordEmpty", kBurstShotCount, 100, false, 0}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.name); });

TEST_F(Stage5Test, FinalBurstRollsAColourForEachBullet) {
  secondBout = true;
  bossPhase = 1;
  PutFalling(enemies, 4, 150, 60);
  // Final rolls: no spawn on R(11), a burst on R(6) == 1, the pick R(6) == 4, then one colour 1 +
  // R(5) per bullet. The generator must end exactly after those ten colour rolls, so nothing else
  // was drawn.
  SeekRolls([] { return Roll(11) != 1 && Roll(6) == 1 && Roll(6) == 4; });
  uint32_t state = GetGameRandState();
  Roll(11);
  Roll(6);
  Roll(6);
  int wantKinds[10];
  for (int& k : wantKinds) k = 1 + Roll(5);
  uint32_t wantState = GetGameRandState();
  SetGameRandState(state);
  Stage5BossFinal();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(burstShots[i].kind, wantKinds[i]) << i;
  EXPECT_EQ(GetGameRandState(), wantState);
  EXPECT_EQ(enemies[4].active, 0);
}

struct FlightCase {
  const char* name;
  double x, y, vx, vy;
  Point drawnAt;
  bool staysActive;
};

class Stage5FlightTest : public Stage5Test, public ::testing::WithParamInterface<FlightCase> {};

// The bullet is drawn at its position truncated toward zero (100.9 to 100, -9.5 to -9), then
// moved. It ends when the new position is at or past an edge: x 0 or 385, y 0 or 450. A move to
// 384.9 stays, and a bullet above the top is still drawn once before it ends. The blinking ship at
// the corner keeps hits out.
TEST_P(Stage5FlightTest, BurstBulletIsDrawnThenMovesAndEndsAtAnyEdge) {
  const FlightCase& c = GetParam();
  playerX = 0;
  playerY = 0;
  playerState = 2;
  PutBurst(33, c.x, c.y, c.vx, c.vy, 2);
  SeekQuietFrame(16);
  harness::ClearRecords();
  Stage5BossPhase3();
  EXPECT_EQ(DrawsAt(burstShotImages[2]), (std::vector<Point>{c.drawnAt}));
  EXPECT_EQ(burstShots[33].active, c.staysActive ? 1 : 0);
  EXPECT_DOUBLE_EQ(burstShots[33].x, c.x + c.vx);
  EXPECT_DOUBLE_EQ(burstShots[33].y, c.y + c.vy);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Stage5FlightTest,
    ::testing::Values(FlightCase{"Inside", 100.75, 100.25, 2, 2, {100, 100}, true},
                      FlightCase{"LeftEdgeIsOut", 1.5, 100, -1.5, 0, {1, 100}, false},
                      FlightCase{"AboveTheTopDrawnOnceThenOut", 100, -10, 0, 2, {100, -10}, false},
                      FlightCase{"TruncatedTowardZero", 100.9, -9.5, 0, 2, {100, -9}, false},
                      FlightCase{"RightEdge", 383.5, 100, 1.5, 0, {383, 100}, false},
                      FlightCase{"JustInsideRight", 383.5, 100, 1.4, 0, {383, 100}, true},
                      FlightCase{"TopEdgeIsOut", 100, 2, 0, -2, {100, 2}, false},
                      FlightCase{"BottomEdge", 100, 448.5, 0, 1.5, {100, 448}, false}),
    [](const ::testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

// ---- The whole stage -------------------------------------------------------------------------

TEST_F(Stage5Test, LoadsInOrderAndTheFirstQuitTestFollowsTheBulletImages) {
  std::vector<std::string> paths;
  // Two calls of the frame hook: the loading screen and one more, so every load from frame 1 on is
  // listed in order.
  int result = RunSceneWithHook(kStage5, [](int) {}, 2);
  EXPECT_EQ(result, StageQuit);
  for (const auto& l : harness::Loads()) {
    if (l.frame >= 1) paths.push_back(l.path);
  }
  const std::vector<std::string> want = {
      "DATA\\hosi1.png",   "DATA\\hosi2.png",   "DATA\\hosi3.png",       "DATA\\jiki.png",
      "DATA\\baku.png",    "DATA\\tama1.png",   "DATA\\tama2.png",       "DATA\\btama01.png",
      "DATA\\btama02.png", "DATA\\btama03.png", "DATA\\btama04.png",     "DATA\\btama05.png",
      "DATA\\ctama01.png", "DATA\\ctama02.png", "DATA\\ctama03.png",     "DATA\\ctama04.png",
      "DATA\\ctama05.png", "DATA\\bosu05.png",  "DATA\\tamap.png",       "DATA\\tama3.png",
      ".\\DATA\\g.png",    ".\\DATA\\clear.png", "MUSIC\\teki.wav",      "MUSIC\\bomb03.mp3",
      "MUSIC\\start01.mp3", ".\\MUSIC\\icerain.mp3"};
  EXPECT_EQ(paths, want);

  // Escape seen at the loading screen: the stage stops right after the bullet images.
  ResetGameState();
  // Escape is held from the first hook call, so the stage quits at the first check after the
  // loads, and the last load is the final burst picture.
  result = RunSceneWithHook(kStage5, [](int) { harness::SetKey(kKeyEscape, true); });
  EXPECT_EQ(result, StageQuit);
  ASSERT_FALSE(harness::Loads().empty());
  EXPECT_EQ(harness::Loads().back().path, "DATA\\ctama05.png");
}

TEST_F(Stage5Test, AfterAContinueTheEntryStartsAgainWithEmptyPools) {
  // First attempt: the test skips phase 1 by advancing the phase as the player's 77th hit would,
  // lets phase 3 fill the pools, then takes the ship's energy and answers Y.
  int calls = 0;
  bool lost = false;
  int result = RunSceneWithHook(kStage5, [&](int) {
    ++calls;
    // After 330 hook calls in phase 1 of the first bout, phase 2 is forced, as the 77th hit would.
    // The boss has by then turned at the right edge, which the bossDx assert below needs.
    if (!secondBout && bossPhase == 1 && calls > 330) bossPhase = 2;
    if (!lost && bossPhase == 3 && CountActive(burstShots) >= 3 && CountActive(enemies) >= 2) {
      lost = true;
      energy = 0;
    }
    // Once the game-over timer runs out, Y is held, which ends the run as StageRetry.
    if (lost && gameOverTimer <= 0) harness::SetKey(kKeyY, true);
  }, 20000);
  ASSERT_EQ(result, StageRetry);
  ASSERT_EQ(bossDx, -3) << "phase 1 ran long enough to turn at the right edge";
  ASSERT_GT(CountActive(burstShots), 0);
  // Pools and steps are dirtied after the retry, so the second run must clear them itself; every
  // 50th boss shot is set live.
  for (int i = 0; i < 40; ++i) bossShots[i * 50].active = 1;  // as an earlier stage could leave them
  extraEnemies[3].active = 1;
  bossDy = -3;

  harness::ReleaseAllKeys();
  calls = 0;
  bool checked = false;
  result = RunSceneWithHook(kStage5, [&](int) {
    // The second call is the first frame of play: the entry has taken one step to -127 and
    // everything is back to its start, score 0 and energy 5 included.
    if (++calls != 2) return;  // the first flip shows the loading screen
    checked = true;
    EXPECT_FALSE(secondBout);
    EXPECT_EQ(bossPhase, 0);
    EXPECT_EQ(bossX, 128);
    EXPECT_EQ(bossY, -127);
    EXPECT_EQ(DrawsAt(bossImage), (std::vector<Point>{{128, -127}}));
    EXPECT_EQ(bossDx, 1);
    EXPECT_EQ(bossDy, 1);
    EXPECT_EQ(CountActive(burstShots), 0);
    EXPECT_EQ(CountActive(enemies), 0);
    EXPECT_EQ(CountActive(extraEnemies), 0);
    int bossBullets = 0;
    for (const auto& b : bossShots) bossBullets += b.active;
    EXPECT_EQ(bossBullets, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(energy, 5);
    EXPECT_EQ(shotMode, 1);
    harness::CloseWindow();
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, StageQuit);
}

struct FrameInfo {
  int phase;
  bool second;
  int bossX, bossY, bossHp, bossDraws, fireworkDraws, score;
};

// Frames worth looking at, saved as stage5-<name>.png when MM2_DUMP_DIR names a folder.
class FrameDumper {
 public:
  // Saves frames only when MM2_DUMP_DIR is set.
  FrameDumper() {
    const char* dir = std::getenv("MM2_DUMP_DIR");
    if (dir != nullptr) dir_ = dir;
  }
  // Saves the first frame for which when is true under each name, and ignores later offers of the
  // same name.
  void Offer(const char* name, bool when) {
    if (dir_.empty() || !when) return;
    for (const auto& n : saved_) {
      if (n == name) return;
    }
    saved_.emplace_back(name);
    harness::SaveFramebufferPng(dir_ + "/stage5-" + name + ".png");
  }

 private:
  std::string dir_;
  std::vector<std::string> saved_;
};

TEST_F(Stage5Test, WholeStagePlaysToItsClear) {
  // The bot holds fire under the boss and tops up its energy in the hook, so the run tests the
  // boss sequence rather than the bot's dodging.
  debris[0] = DebrisParticle{50, 50, 1, 1, 20, 1};  // from an earlier stage; stage 5 never moves it
  std::vector<FrameInfo> frames;
  FrameDumper dump;
  StageBot bot("stage5");
  int calls = 0, phaseFrames = 0, lastPhase = -1;
  bool lastSecond = false;
  int result = RunSceneWithHook(kStage5, [&](int) {
    if (++calls == 1) return;  // loading screen
    frames.push_back(FrameInfo{bossPhase, secondBout, bossX, bossY, bossHp, CountDrawsOf(bossImage),
                               CountDrawsOf(fireworkImage), score});
    // The eleventh record of either pool is never used, on any frame.
    ASSERT_EQ(enemies[10].active, 0);
    ASSERT_EQ(extraEnemies[10].active, 0);
    // Counts consecutive frames in the same phase and bout, starting at 1 on any change; the dump
    // conditions use it.
    phaseFrames = (bossPhase == lastPhase && secondBout == lastSecond) ? phaseFrames + 1 : 1;
    bool switched = secondBout && !lastSecond;
    lastPhase = bossPhase;
    lastSecond = secondBout;

    int firing = 0;
    for (const auto& f : fireworks) firing += f.active;
    dump.Offer("1-entry", bossPhase == 0 && bossY == -20);
    dump.Offer("2-phase1-bounce", !secondBout && bossPhase == 1 && CountActive(extraEnemies) >= 4 && bossY > 150);
    dump.Offer("3-return", !secondBout && bossPhase == 2 && phaseFrames == 40);
    dump.Offer("4-phase3-bursts", !secondBout && bossPhase == 3 && phaseFrames >= 250 && CountActive(burstShots) >= 15);
    dump.Offer("5-switch", switched);
    dump.Offer("6-final-sweep", secondBout && bossPhase == 1 && phaseFrames >= 250 && CountActive(burstShots) >= 25);
    dump.Offer("7-fireworks", secondBout && bossPhase == 4 && firing >= 3);

    bot(calls);
  }, 60000);
  ASSERT_EQ(result, StageCleared);
  if (const char* dir = std::getenv("MM2_DUMP_DIR")) {
    harness::SaveFramebufferPng(std::string(dir) + "/stage5-8-clear.png");
  }
  ASSERT_GT(frames.size(), 200u);

  // Entry: 139 frames down from y -128, the 139th already in phase 1.
  EXPECT_EQ(frames[0].bossY, -127);
  EXPECT_EQ(frames[137].phase, 0);
  EXPECT_EQ(frames[138].phase, 1);

  int switchFrame = -1;
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameInfo& f = frames[i];
    // Throughout the first bout's return the boss holds 77 hit points, and the first bout never
    // stays in phase 4. Fireworks are drawn only in the second bout's phase 4.
    if (!f.second && f.phase == 2) {
      EXPECT_EQ(f.bossHp, 77) << "frame " << i;
    }
    EXPECT_FALSE(!f.second && f.phase == 4) << "the first bout's defeat never lasts to the clear, frame " << i;
    if (f.fireworkDraws > 0) {
      EXPECT_TRUE(f.second && f.phase == 4) << "frame " << i;
    }
    // The first frame with secondBout set is the switch.
    if (f.second && (i == 0 || !frames[i - 1].second)) switchFrame = static_cast<int>(i);
  }
  ASSERT_GT(switchFrame, 0);
  // The switch follows phase 3 of the first bout and leaves the boss undrawn for that frame. The
  // next frame draws it once at y 10, 3 from x 128, since the sweep starts with the kept x step.
  EXPECT_EQ(frames[switchFrame - 1].phase, 3);
  EXPECT_GE(frames[switchFrame - 1].bossDraws, 1);
  EXPECT_EQ(frames[switchFrame].bossDraws, 0) << "the boss skips the switch frame";
  EXPECT_EQ(frames[switchFrame + 1].bossDraws, 1);
  EXPECT_EQ(frames[switchFrame + 1].bossY, 10);
  EXPECT_EQ(std::abs(frames[switchFrame + 1].bossX - 128), 3);

  // Three defeats of 77 hits at 5000 each make 15000 above the starting 1234; shooting bullets
  // adds nothing.
  EXPECT_EQ(frames.back().score - 1234, 15000) << "three times 77 hits, 5000 each; bullets score nothing";
  EXPECT_EQ(debris[0].x, 50.0) << "stage 5 makes and moves no debris";
  EXPECT_EQ(debris[0].life, 20);
}

}  // namespace
