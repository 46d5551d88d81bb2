// The first boss driven directly (entry, the three phases, the boss bullets), and a whole run of
// stage 1 by a simple bot from the first riser to the clear picture.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stage_kit/boss.h"
#include "stage_kit/stage_frame.h"
#include "stages/shared/eye_boss.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"
#include "support/game_fixture.h"
#include "support/stage_bot.h"

namespace {

// What the stage frame does to the boss counters at the end of every frame.
void EndFrame() {
  // Tests that call a phase routine in a loop call this after each call so the volley spacing
  // matches a real run; without it the counters would freeze and a routine would fire every frame
  // or never.
  ++cycleTimer;
  ++volleyTimer;
  ++shotTimer;
}

// Keeps the rotated draws of the current frame in their recorded order, so callers can pair
// draws[i] with bullet slot i.
std::vector<harness::DrawRecord> RotatedDraws() {
  std::vector<harness::DrawRecord> out;
  for (const auto& d : harness::FrameDraws()) {
    if (d.kind == harness::DrawRecord::Rotated) out.push_back(d);
  }
  return out;
}

// SetUp stores the loaded handles in the game's globals, so each test can match draw and sound
// records against them.
class Stage1BossTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bossImage = LoadImage("DATA\\teki05.png", 0);
    bossShotImage = LoadImage("DATA\\tama3.png", 0);
    stageMusic = LoadSound("MUSIC\\hakugin.mp3", 3, -1);
    bossMusic = LoadSound("MUSIC\\d.mp3", 3, -1);
    energy = 5;
    playerX = 176;
    playerY = 400;
    bossX = 128;
    // The boss starts 128 pixels above y 0; the entry test counts one pixel per frame from here.
    bossY = -128;
    bossHp = 77;
    // Counters as a long run leaves them: far past every threshold.
    cycleTimer = volleyTimer = shotTimer = 12345;
  }
};

// ---- Entry -----------------------------------------------------------------------------------------
TEST_F(Stage1BossTest, NothingBeforeSecond197) {
  // One second before the boss block opens, it must leave the boss in place, keep the stage music
  // and draw nothing.
  stageSeconds = 196;
  RunBossBlock(kStage1);
  EXPECT_EQ(bossY, -128);
  EXPECT_EQ(bossMusicOn, 0);
  EXPECT_TRUE(harness::Sounds().empty());
  EXPECT_EQ(CountDrawsOf(bossImage), 0);
}

TEST_F(Stage1BossTest, TheBossComesDownAPixelAFrameAndStartsPhase1AtY1DrawnTwice) {
  stageSeconds = 197;
  // Each of the first 128 calls moves the boss down one pixel and stays in phase 0, so frame 128
  // leaves bossY at 0.
  for (int frame = 1; frame <= 128; ++frame) {
    RunBossBlock(kStage1);
    EndFrame();
    ASSERT_EQ(bossPhase, 0);
    ASSERT_EQ(bossY, -128 + frame);
  }
  harness::ClearRecords();
  // The 129th call takes bossY to 1 and switches to phase 1. On that frame the boss image is drawn
  // twice at (128, 1).
  RunBossBlock(kStage1);
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(bossX, 128);
  EXPECT_EQ(bossY, 1);
  int atPlace = 0;
  for (const auto& d : harness::FrameDraws()) atPlace += d.handle == bossImage && d.x == 128 && d.y == 1;
  EXPECT_EQ(CountDrawsOf(bossImage), 2);
  EXPECT_EQ(atPlace, 2);
  // Phase 1's first frame only sets the long-running cycle counter back; the fan comes next frame.
  EXPECT_EQ(cycleTimer, 0);
  EXPECT_EQ(CountActive(bossShots), 0);
  EndFrame();
  // The second phase-1 frame fires the eleven-bullet fan, as the phase-1 test sees its first
  // volley on frame 2.
  RunBossBlock(kStage1);
  EXPECT_EQ(CountActive(bossShots), 11);
}

TEST_F(Stage1BossTest, TheMusicSwitchesOnceAtTheBoss) {
  stageSeconds = 197;
  // Five calls with no EndFrame still give one stop and one play, so bossMusicOn keeps later
  // frames from switching the music again.
  for (int frame = 0; frame < 5; ++frame) RunBossBlock(kStage1);
  EXPECT_EQ(bossMusicOn, 1);
  std::vector<std::pair<int, int>> calls;  // (kind, handle)
  for (const auto& s : harness::Sounds()) calls.emplace_back(s.kind, s.handle);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(static_cast<int>(harness::SoundRecord::Stop), stageMusic));
  EXPECT_EQ(calls[1], std::make_pair(static_cast<int>(harness::SoundRecord::Play), bossMusic));
  EXPECT_EQ(harness::Sounds()[1].playType, kPlayLoop);
}

// Phase 2 is the only case that moves the boss. Phase 4 neither draws the boss nor flies the
// bullet, yet the bullet stays active.
TEST_F(Stage1BossTest, EachPhaseRunsItsOwnRoutineAndNoneAfterTheLast) {
  struct Case {
    int phase;
    int bossDraws;
    bool bossMoves;
    bool bulletMoves;
  } cases[] = {{1, 1, false, true}, {2, 1, true, true}, {3, 1, false, true}, {4, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    std::fill(std::begin(bossShots), std::end(bossShots), BossShot{});
    bossShots[0] = BossShot{100, 200, 1, 1, 45, 1, 0};
    // Second 300 is past the entry, so the block goes straight to the routine for bossPhase.
    stageSeconds = 300;
    bossPhase = c.phase;
    bossX = 150;
    bossY = 20;
    bossStep = 0;
    cycleTimer = 100;  // no volley
    harness::ClearRecords();
    RunBossBlock(kStage1);
    EXPECT_EQ(CountDrawsOf(bossImage), c.bossDraws);
    EXPECT_EQ(CountDrawsOf(bossShotImage), c.bulletMoves ? 1 : 0);
    // Starting at x 150 with step 0, any phase that moves the boss shows it on this first call.
    EXPECT_EQ(bossX != 150, c.bossMoves);
    EXPECT_EQ(bossShots[0].x != 100, c.bulletMoves);
    EXPECT_EQ(bossShots[0].active, 1);
  }
}

// ---- Bullets -----------------------------------------------------------------------------------------
TEST_F(Stage1BossTest, BulletsFlyFifteenFastFramesThenSlowByPhase) {
  // Per phase: the divisor for speed once the fast frames are spent, the draw's mirror flag, and
  // the sign applied to the drawn angle.
  struct Case {
    void (*routine)();
    double slowdown;
    int mirror;
    double rotationSign;
  } cases[] = {{UpdateBoss1Phase1, 3, 0, 1}, {UpdateBoss1Phase2, 4, 1, -1}, {UpdateBoss1Phase3, 3, 0, 1}};
  for (const Case& c : cases) {
    std::fill(std::begin(bossShots), std::end(bossShots), BossShot{});
    // A newly spawned bullet gets 15 frames at full speed.
    SpawnBossShot(50.5, 60, 6, 3, 30);
    EXPECT_EQ(bossShots[0].fastFrames, 15);
    bossX = 128;
    bossY = 1;
    for (int frame = 1; frame <= 18; ++frame) {
      cycleTimer = 100;  // no volley
      harness::ClearRecords();
      c.routine();
      // For frame 18 in phase 2: x = 50.5 + 6*15 + 3*6/4 = 145, and y = 60 + 3*15 + 3*3/4 =
      // 107.25.
      const double fast = std::min(frame, 15), slow = std::max(frame - 15, 0);
      ASSERT_DOUBLE_EQ(bossShots[0].x, 50.5 + 6 * fast + slow * 6 / c.slowdown);
      ASSERT_DOUBLE_EQ(bossShots[0].y, 60 + 3 * fast + slow * 3 / c.slowdown);
      const auto draws = RotatedDraws();
      ASSERT_EQ(draws.size(), 1u);
      // The draw position is the bullet position truncated to int.
      EXPECT_EQ(draws[0].x, static_cast<int>(bossShots[0].x));
      EXPECT_EQ(draws[0].y, static_cast<int>(bossShots[0].y));
      // Degrees go to radians by 0.017453292; phase 2 negates the angle and mirrors the picture.
      EXPECT_DOUBLE_EQ(draws[0].angle, c.rotationSign * 30 * 0.017453292);
      EXPECT_EQ(draws[0].mirror, c.mirror);
      EXPECT_EQ(draws[0].handle, bossShotImage);
    }
    // The fast-frame count stops at 0 and does not go negative over the three slow frames.
    EXPECT_EQ(bossShots[0].fastFrames, 0);
  }
}

TEST_F(Stage1BossTest, BulletsEndAtTheWindowEdgesAfterTheirLastDrawing) {
  struct Case {
    double x, y, vx, vy;
    bool alive;
  } cases[] = {
      {11, 100, -10, 0, true},  {10, 100, -10, 0, false},   {375, 100, 10, 0, false}, {374, 100, 10, 0, true},
      {100, 5, 0, -5, false},   {100, 440, 0, 10, false}, {100, 439, 0, 10, true},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(bossShots), std::end(bossShots), BossShot{});
    bossShots[0] = BossShot{c.x, c.y, c.vx, c.vy, 0, 1, 5};
    harness::ClearRecords();
    FlyBossShots(3, false);
    EXPECT_EQ(bossShots[0].active, c.alive ? 1 : 0) << c.x << "," << c.y;
    // Every case is drawn once, including the bullets that end, so the draw happens before the
    // bounds check.
    EXPECT_EQ(CountDrawsOf(bossShotImage), 1);
  }
}

TEST_F(Stage1BossTest, AFullBulletPoolDropsTheBullet) {
  // With every slot active, a spawn finds no room and changes no slot.
  for (auto& b : bossShots) b = BossShot{1, 2, 3, 4, 5, 1, 6};
  SpawnBossShot(100, 100, 1, 1, 90);
  for (const auto& b : bossShots) ASSERT_EQ(b.x, 1);
  // Freeing one slot deep in the pool lets the next spawn take exactly that slot, starting with a
  // full 15 fast frames.
  bossShots[1500].active = 0;
  SpawnBossShot(100, 101, 1, 1, 90);
  EXPECT_EQ(bossShots[1500].active, 1);
  EXPECT_EQ(bossShots[1500].y, 101);
  EXPECT_EQ(bossShots[1500].fastFrames, 15);
}

// ---- Phase 1 -------------------------------------------------------------------------------------------
TEST_F(Stage1BossTest, Phase1RainsAFanOfElevenFromTheTopEdgeEvery70Frames) {
  // The counters start at 12345 from SetUp. The first call resets the cycle counter, and the fan
  // comes on the second call and every 70 frames after, giving 2, 72, 142, 212, 282.
  bossPhase = 1;
  bossX = 128;
  bossY = 1;
  std::vector<int> volleyFrames;
  std::vector<BossShot> firstFan;  // the first fan as its frame left it
  for (int frame = 1; frame <= 300; ++frame) {
    const int before = CountActive(bossShots);
    UpdateBoss1Phase1();
    if (volleyTimer == 0) {
      volleyFrames.push_back(frame);
      if (volleyFrames.size() == 1) {
        EXPECT_EQ(CountActive(bossShots) - before, 11);
        // The pool starts empty, so the first fan fills slots 0 to 10 in heading order.
        firstFan.assign(bossShots, bossShots + 11);
        // Each bullet is drawn turned to its heading: 40 to 140 degrees, ten apart.
        const auto draws = RotatedDraws();
        ASSERT_EQ(draws.size(), 11u);
        for (int i = 0; i < 11; ++i) EXPECT_NEAR(draws[i].angle, (40 + 10 * i) * 0.017453292, 1e-12);
      }
    }
    if (!volleyFrames.empty() && frame == volleyFrames.front() + 1) {
      // The next frame moves each bullet 10 pixels along its heading; one step back from where the
      // fan's frame left it is a whole column of the top edge.
      int measured = 0;
      for (int i = 0; i < 11; ++i) {
        if (firstFan[i].active == 0) continue;  // gone at its first step
        const double dx = bossShots[i].x - firstFan[i].x, dy = bossShots[i].y - firstFan[i].y;
        EXPECT_NEAR(std::hypot(dx, dy), 10, 1e-9) << i;
        EXPECT_NEAR(std::atan2(dy, dx) * 180 / 3.14159265358979, 40 + 10 * i, 1e-6) << i;
        // One step back from the fan frame gives the spawn point. It must lie on y 0 at a whole x
        // between 0 and 385.
        const double x0 = firstFan[i].x - dx, y0 = firstFan[i].y - dy;
        EXPECT_NEAR(y0, 0, 1e-9) << i;
        EXPECT_NEAR(x0, std::round(x0), 1e-9) << i;
        EXPECT_GE(x0, -1e-9) << i;
        EXPECT_LE(x0, 385 + 1e-9) << i;
        ++measured;
      }
      // A few edge bullets may end at their first step; at least eight of the eleven must remain
      // to be measured.
      EXPECT_GE(measured, 8);
    }
    // Phase 1 never moves the boss.
    EXPECT_EQ(bossX, 128);
    EXPECT_EQ(bossY, 1);
    EndFrame();
  }
  EXPECT_EQ(volleyFrames, (std::vector<int>{2, 72, 142, 212, 282}));
}

// ---- Phase 2 -------------------------------------------------------------------------------------------
TEST_F(Stage1BossTest, Phase2LoopsWithinItsBoundsFromStep0) {
  bossPhase = 2;
  bossX = 128;
  bossY = 1;
  bossStep = 0;
  // Over three 120-frame loops the boss stays within x 127 to 217 and y -44 to 46. It is back at
  // (128, 1) with step 0 at the end of each loop.
  int minX = bossX, maxX = bossX, minY = bossY, maxY = bossY;
  for (int frame = 1; frame <= 360; ++frame) {
    UpdateBoss1Phase2();
    EndFrame();
    minX = std::min(minX, bossX);
    maxX = std::max(maxX, bossX);
    minY = std::min(minY, bossY);
    maxY = std::max(maxY, bossY);
    if (frame % 120 == 0) {
      EXPECT_EQ(bossX, 128);
      EXPECT_EQ(bossY, 1);
      EXPECT_EQ(bossStep, 0);
    }
  }
  EXPECT_EQ(minX, 127);
  EXPECT_EQ(maxX, 217);
  EXPECT_EQ(minY, -44);
  EXPECT_EQ(maxY, 46);
}

TEST_F(Stage1BossTest, Phase2AimsTriplesFromItsCentre) {
  bossX = 128;
  bossY = 1;
  bossStep = 0;
  // The aim point is the player position, while the bullets start 64 pixels right of and below the
  // boss's top-left corner, at (192, 65).
  playerX = 128;  // straight below the boss's top-left corner
  playerY = 400;
  cycleTimer = 0;
  volleyTimer = 70;
  shotTimer = 10;
  UpdateBoss1Phase2();
  EXPECT_EQ(volleyTimer, 0);
  EXPECT_EQ(shotTimer, 0);
  ASSERT_EQ(CountActive(bossShots), 3);
  // With the player straight below, the side bullets lean two pixels each way and are angled 15
  // degrees from the middle one.
  const int vx[] = {-2, 0, 2}, vy[] = {9, 10, 9}, angle[] = {435, 450, 465};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bossShots[i].vx, vx[i]);
    EXPECT_EQ(bossShots[i].vy, vy[i]);
    EXPECT_EQ(bossShots[i].angle, angle[i]);
    // Each bullet has already taken one step in this call, so its position is the spawn point plus
    // one velocity.
    EXPECT_EQ(bossShots[i].x, 192 + vx[i]) << "from the centre before the boss moved";
    EXPECT_EQ(bossShots[i].y, 65 + vy[i]);
  }
}

TEST_F(Stage1BossTest, Phase2FiresPairsTenFramesApartEvery70) {
  bossX = 128;
  bossY = 1;
  // Volley and shot counters start at 30, so the first triple comes 40 frames in, when volleyTimer
  // reaches 70.
  cycleTimer = 3;
  volleyTimer = 30;
  shotTimer = 30;
  std::vector<int> fired;
  for (int frame = 1; frame <= 300; ++frame) {
    const int before = CountActive(bossShots);
    UpdateBoss1Phase2();
    if (shotTimer == 0) {
      fired.push_back(frame);
      EXPECT_EQ(CountActive(bossShots) - before, 3);
    }
    EndFrame();
  }
  // Frame 41 resets both counters. Frame 51 has shotTimer at 10 and fires the second triple. Frame
  // 111 has volleyTimer back at 70, and so on every 70 frames.
  EXPECT_EQ(fired, (std::vector<int>{41, 51, 111, 121, 181, 191, 251, 261}));
}

TEST_F(Stage1BossTest, Phase2FiresNothingPastItsCycleOrInsideTheVolleyGap) {
  struct Case {
    int cycle, volley, shot;
  } cases[] = {{51, 70, 10}, {0, 11, 5000}, {0, 69, 5000}, {0, 5, 9}};
  for (const Case& c : cases) {
    std::fill(std::begin(bossShots), std::end(bossShots), BossShot{});
    cycleTimer = c.cycle;
    volleyTimer = c.volley;
    shotTimer = c.shot;
    UpdateBoss1Phase2();
    EXPECT_EQ(CountActive(bossShots), 0);
    EXPECT_EQ(volleyTimer, c.volley);
    EXPECT_EQ(shotTimer, c.shot);
  }
}

// ---- Phase 3 -------------------------------------------------------------------------------------------
TEST_F(Stage1BossTest, Phase3PoursTenBulletsOnNineHeadingsFromAFixedPoint) {
  // The ring's origin does not depend on where the boss is.
  bossX = 150;  // wherever the loop left it
  bossY = 30;
  bossStep = 0;
  cycleTimer = 0;
  volleyTimer = 6;
  harness::ClearRecords();
  UpdateBoss1Phase3();
  EXPECT_EQ(bossStep, 1);
  EXPECT_EQ(volleyTimer, 0);
  ASSERT_EQ(CountActive(bossShots), 10);
  std::set<std::pair<long, long>> headings;
  for (int i = 0; i < 10; ++i) {
    const BossShot& b = bossShots[i];
    // Ten bullets at 40 degrees apart span 360, so the first and last share a heading: nine
    // distinct headings.
    EXPECT_EQ(b.angle, ringSwing[1] + 40 * i);
    // Before their first step all ten start at (207, 100) and move ten pixels a frame.
    EXPECT_NEAR(b.x - b.vx, 207, 1e-9);
    EXPECT_NEAR(b.y - b.vy, 100, 1e-9);
    EXPECT_NEAR(std::hypot(b.vx, b.vy), 10, 1e-9);
    headings.insert({std::lround(b.vx * 1e6), std::lround(b.vy * 1e6)});
  }
  EXPECT_EQ(headings.size(), 9u);
  EXPECT_EQ(CountDrawsOf(bossImage), 1);
  EXPECT_EQ(bossX, 150);
  EXPECT_EQ(bossY, 30);
}

TEST_F(Stage1BossTest, Phase3RingsComeEverySixFramesAndSwingWithTheStepThatNeverResets) {
  bossX = 150;
  bossY = 30;
  // The pool is cleared every frame, so slot 0 always holds the newest ring's first bullet.
  bossStep = 117;
  cycleTimer = 0;
  volleyTimer = 6;
  std::vector<int> firstAngles;
  for (int frame = 1; frame <= 30; ++frame) {
    std::fill(std::begin(bossShots), std::end(bossShots), BossShot{});
    UpdateBoss1Phase3();
    if (volleyTimer == 0) firstAngles.push_back(bossShots[0].angle);
    // A ring comes on frames 1, 7, 13, 19 and 25, and each ring advances bossStep by one.
    EndFrame();
  }
  // Steps 118, 119, 0, 1, 2: the swing wraps on.
  EXPECT_EQ(firstAngles, (std::vector<int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(bossStep, 2);
}

// ---- The whole stage ---------------------------------------------------------------------------------
// What is on screen, for the bot's frame dumps: the wave of the current second or the boss phase.
std::string Stage1Scene() {
  // Boss phases win over the clock. After second 196 the only label left is the entry.
  if (bossPhase >= 1 && bossPhase <= 3) return "boss-phase" + std::to_string(bossPhase);
  if (bossPhase == 4) return "clear";
  if (stageSeconds > 196) return "boss-entry";
  static const char* const names[] = {"risers", "divers", "rocks", "swayers", "gunners"};
  // Waves are searched from last to first, so a later wave wins where windows overlap. names is
  // offset by one because slot 0 belongs to the risers, whose window is separate.
  for (int w = stage1::kWaveCount - 1; w >= 0; --w) {
    const auto& s = stage1::kSchedule[w];
    if (s.first <= stageSeconds && stageSeconds <= s.last) return names[w + 1];
  }
  if (stageSeconds <= stage1::kRiserWindow[0].last) return names[0];
  // Seconds between waves give an empty label.
  return "";
}

// The shared bot holds fire, weaves low on the screen and keeps under the boss; it also gives
// the ship its energy back whenever it runs low, so the run always reaches the boss and the clear.
TEST(Stage1Run, ABotPlaysFromTheFirstRiserToTheClearPicture) {
  ResetGameState();
  StageBot bot("stage1", Stage1Scene);
  std::set<int> phasesSeen;
  bool riserSeen = false, diverSeen = false, rockSeen = false, swayerSeen = false, gunnerSeen = false;
  bool bossBulletsSeen = false, clearShown = false, fireworksSeen = false;
  // These record the first frame the boss is drawn and the first frame of phase 1, to check the
  // 128-frame entry in a full run.
  int firstBossFrame = -1, firstBossSecond = -1, firstBossY = 0, phase1Frame = -1, frames = 0;
  int result = RunSceneWithHook(
      kStage1,
      [&](int frame) {
        // The hook runs every frame before the bot acts, and collects which sprites and boss
        // phases appeared at any point.
        frames = frame;
        riserSeen |= CountDrawsOf(riserImage) > 0;
        diverSeen |= CountDrawsOf(diverImage1) + CountDrawsOf(diverImage2) > 0;
        rockSeen |= CountDrawsOf(rockImage1) > 0;
        swayerSeen |= CountDrawsOf(swayerImage1) + CountDrawsOf(swayerImage2) > 0;
        gunnerSeen |= CountDrawsOf(gunnerImage) > 0;
        bossBulletsSeen |= CountDrawsOf(bossShotImage) > 0;
        fireworksSeen |= CountDrawsOf(fireworkImage) > 0;
        clearShown |= CountDrawsOf(clearImage) > 0;
        phasesSeen.insert(bossPhase);
        if (CountDrawsOf(bossImage) > 0 && firstBossFrame < 0) {
          firstBossFrame = frame;
          firstBossSecond = stageSeconds;
          firstBossY = bossY;
        }
        if (bossPhase == 1 && phase1Frame < 0) phase1Frame = frame;
        bot(frame);
      },
      60000);
  EXPECT_EQ(result, StageCleared);
  EXPECT_TRUE(riserSeen && diverSeen && rockSeen && swayerSeen && gunnerSeen);
  EXPECT_EQ(phasesSeen, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(firstBossSecond, 197);
  // The boss is first drawn after its first one-pixel step down from -128.
  EXPECT_EQ(firstBossY, -127);
  EXPECT_EQ(phase1Frame - firstBossFrame, 128) << "phase 1 on the 129th frame of the boss block";
  EXPECT_TRUE(bossBulletsSeen);
  EXPECT_TRUE(fireworksSeen);
  EXPECT_TRUE(clearShown);
  EXPECT_GE(score, 15000) << "three phases at 5000 each, and the waves' kills";
  // The stage's music, then the boss music.
  EXPECT_NE(stageMusic, -1);
  EXPECT_NE(bossMusic, -1);
  std::vector<int> musicPlays;
  for (const auto& s : harness::Sounds()) {
    if (s.kind == harness::SoundRecord::Play && (s.handle == stageMusic || s.handle == bossMusic)) {
      musicPlays.push_back(s.handle);
    }
  }
  // Only plays of the two music handles count: the stage music once, then the boss music once.
  EXPECT_EQ(musicPlays, (std::vector<int>{stageMusic, bossMusic}));
  RecordProperty("frames", frames);
}

}  // namespace
