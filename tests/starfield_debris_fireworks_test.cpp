// The starfield, the debris bursts and the clear fireworks: their rolls, ranges, pool limits
// and what they draw, through the draw and sound records.
#include <cmath>
#include <set>
#include <vector>

#include "stage_kit/debris.h"
#include "stage_kit/fireworks.h"
#include "stage_kit/stage_frame.h"
#include "stage_kit/starfield.h"
#include "stages/stage1/stage1.h"
#include "support/game_fixture.h"

namespace {

constexpr int kStar1 = 9201, kStar2 = 9202, kStar3 = 9203, kSpark = 9204, kBurst = 9205, kBang = 9301;

class ActorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    starImage1 = kStar1;
    starImage2 = kStar2;
    starImage3 = kStar3;
    debrisImage = kSpark;
    fireworkImage = kBurst;
    fireworkSound = kBang;
  }

  // Runs fn as one frame and keeps what it drew.
  template <typename Fn>
  void Frame(Fn fn) {
    ClearScreen();
    fn();
    draws_ = harness::FrameDraws();
    FlipScreen();
  }

  std::vector<harness::DrawRecord> ImageDraws(int handle) const {
    std::vector<harness::DrawRecord> out;
    for (const auto& d : draws_) {
      if (d.kind == harness::DrawRecord::Image && d.handle == handle) out.push_back(d);
    }
    return out;
  }

  static int Bangs() {
    int n = 0;
    for (const auto& s : harness::Sounds()) {
      n += s.kind == harness::SoundRecord::Play && s.handle == kBang && s.playType == kPlayOnce;
    }
    return n;
  }

  // How many numbers the game's generator gave since the state `from`.
  static int DrawsSince(uint32_t from) {
    const uint32_t now = GetGameRandState();
    SetGameRandState(from);
    int n = 0;
    while (GetGameRandState() != now && n < 100000) {
      GameRand();
      ++n;
    }
    SetGameRandState(now);
    return n;
  }

  std::vector<harness::DrawRecord> draws_;
};

// ---- Starfield ----------------------------------------------------------------------------------

TEST_F(ActorTest, StarfieldSetUpRollsColumnRowSpeedPerStarInSlotOrder) {
  const uint32_t start = GetGameRandState();
  InitStarfield();
  EXPECT_EQ(DrawsSince(start), 3 * kStarCount);
  bool sawSpeed[7] = {};
  for (const Star& s : stars) {
    EXPECT_GE(s.x, 0);
    EXPECT_LE(s.x, 385);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.y, 450);
    ASSERT_GE(s.speed, 1);
    ASSERT_LE(s.speed, 6);
    sawSpeed[s.speed] = true;
  }
  for (int v = 1; v <= 6; ++v) EXPECT_TRUE(sawSpeed[v]) << v;

  // The first star takes the first three rolls, the last star the last three.
  SetGameRandState(start);
  const int x0 = Roll(386), y0 = Roll(451), v0 = 1 + Roll(6);
  EXPECT_EQ(stars[0].x, x0);
  EXPECT_EQ(stars[0].y, y0);
  EXPECT_EQ(stars[0].speed, v0);

  InitStarfieldFast();
  for (const Star& s : stars) {
    EXPECT_EQ(s.speed % 3, 0);
    EXPECT_GE(s.speed, 3);
    EXPECT_LE(s.speed, 18);
  }
}

TEST_F(ActorTest, EveryStarPicksItsImageByItsOwnRollEveryFrame) {
  InitStarfield();
  std::vector<Star> before(stars, stars + kStarCount);
  const uint32_t start = GetGameRandState();
  Frame(DrawStarfield);
  EXPECT_EQ(DrawsSince(start), kStarCount);

  // Replay the rolls: star i is drawn with the image of the i-th roll, where it stood.
  SetGameRandState(start);
  const int images[3] = {kStar1, kStar2, kStar3};
  std::vector<harness::DrawRecord> drawn;
  for (const auto& d : draws_) {
    if (d.kind == harness::DrawRecord::Image) drawn.push_back(d);
  }
  ASSERT_EQ(drawn.size(), static_cast<size_t>(kStarCount));
  int perImage[3] = {};
  for (int i = 0; i < kStarCount; ++i) {
    const int k = Roll(3);
    ++perImage[k];
    EXPECT_EQ(drawn[i].handle, images[k]) << i;
    EXPECT_EQ(drawn[i].x, before[i].x);
    EXPECT_EQ(drawn[i].y, before[i].y);
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(perImage[k], 0);
}

TEST_F(ActorTest, StarsWrapToTheTopDroppingTheRestOfTheStep) {
  struct Case {
    int y, speed, drawnAt, next;
  };
  const Case cases[] = {
      {449, 18, 449, 0},   // not 17
      {450, 1, 450, 0},    // set up on the bottom row: drawn once below the window
      {440, 6, 440, 446},
      {443, 6, 443, 449},
      {444, 6, 444, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    for (Star& s : stars) s = Star{7, 100, 1};
    stars[60] = Star{123, c.y, c.speed};
    Frame(DrawStarfield);
    int foundAt = -1000;
    for (const auto& d : draws_) {
      if (d.kind == harness::DrawRecord::Image && d.x == 123) foundAt = d.y;
    }
    EXPECT_EQ(foundAt, c.drawnAt);
    EXPECT_EQ(stars[60].y, c.next);
    EXPECT_EQ(stars[60].x, 123);
    EXPECT_EQ(stars[60].speed, c.speed);
  }
}

TEST_F(ActorTest, StageDrawsTheWholeFieldEveryFrame) {
  int frames = 0;
  RunSceneWithHook(kStage1, [&](int frame) {
    // Handles of our own once the stage has loaded, so the count does not hang on the pictures.
    if (frame == 2) {
      starImage1 = kStar1;
      starImage2 = kStar2;
      starImage3 = kStar3;
      return;
    }
    if (frame < 3) return;
    ++frames;
    EXPECT_EQ(CountDrawsOf(kStar1) + CountDrawsOf(kStar2) + CountDrawsOf(kStar3), kStarCount) << frame;
  }, 30);
  EXPECT_EQ(frames, 28);
}

// ---- Debris -------------------------------------------------------------------------------------

// Followed through their flight: every spark of a burst flies 10 pixels a frame, straight out in a
// whole-degree direction, is drawn in every frame of its 10 to 30 frames of life and ends there.
TEST_F(ActorTest, BurstFlingsTenSparksTenPixelsAFrameInWholeDegrees) {
  std::set<int> directions;
  for (int burst = 0; burst < 50; ++burst) {
    for (auto& d : debris) d.active = 0;
    const int x0 = burst * 3, y0 = 200 - burst;
    const uint32_t start = GetGameRandState();
    SpawnDebris(x0, y0);
    EXPECT_EQ(DrawsSince(start), 20);  // a direction and a life for each spark
    ASSERT_EQ(CountActive(debris), 10);
    ASSERT_EQ(debris[10].active, 0);
    int framesDrawn[10] = {};
    for (int frame = 1; frame <= 31; ++frame) {
      bool flying[10];
      for (int i = 0; i < 10; ++i) flying[i] = debris[i].active != 0;
      Frame(UpdateDebris);
      for (int i = 0; i < 10; ++i) {
        if (!flying[i]) continue;
        const DebrisParticle& p = debris[i];
        ++framesDrawn[i];
        const double dx = p.x - x0, dy = p.y - y0;
        ASSERT_NEAR(std::hypot(dx, dy), 10.0 * frame, 1e-9) << "spark " << i << " frame " << frame;
        const double degrees = std::atan2(dy, dx) * 180 / 3.14159265358979;
        ASSERT_NEAR(degrees, std::round(degrees), 1e-6) << "spark " << i;
        if (frame == 1) directions.insert((static_cast<int>(std::lround(degrees)) + 360) % 360);
        bool drawnThere = false;
        for (const auto& d : ImageDraws(kSpark)) {
          drawnThere |= d.x == static_cast<int>(p.x) && d.y == static_cast<int>(p.y);
        }
        EXPECT_TRUE(drawnThere) << "spark " << i << " frame " << frame;
      }
    }
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(debris[i].active, 0);
      EXPECT_GE(framesDrawn[i], 10);
      EXPECT_LE(framesDrawn[i], 30);
    }
  }
  EXPECT_GT(directions.size(), 200u) << "500 sparks go many ways";
}

TEST_F(ActorTest, NearlyFullDebrisPoolTakesWhatFits) {
  for (int i = 0; i < 995; ++i) debris[i * 1001 / 995].active = 1;  // 995 active, spread out
  const uint32_t start = GetGameRandState();
  SpawnDebris(10, 20);
  int active = 0;
  for (const auto& d : debris) active += d.active;
  EXPECT_EQ(active, kDebrisCount);
  EXPECT_EQ(DrawsSince(start), 12);  // only the sparks that were made rolled

  SpawnDebris(10, 20);  // a full pool: nothing, and no rolls
  EXPECT_EQ(DrawsSince(start), 12);
}

TEST_F(ActorTest, SparkIsDrawnEveryFrameOfItsLifeCutTowardZero) {
  debris[3] = DebrisParticle{50.0, 60.0, 10.0, 0.0, 10, 1};
  debris[700] = DebrisParticle{0.5, 3.7, -1.0, -0.5, 2, 1};
  std::vector<int> xs;
  for (int frame = 1; frame <= 12; ++frame) {
    Frame(UpdateDebris);
    for (const auto& d : ImageDraws(kSpark)) {
      if (d.y == 60) xs.push_back(d.x);
    }
    if (frame == 1) {
      // (-0.5, 3.2) is drawn at (0, 3).
      ASSERT_EQ(ImageDraws(kSpark).size(), 2u);
      EXPECT_EQ(ImageDraws(kSpark)[1].x, 0);
      EXPECT_EQ(ImageDraws(kSpark)[1].y, 3);
    }
    if (frame == 2) {
      EXPECT_EQ(ImageDraws(kSpark)[1].x, -1);  // -1.5 cuts to -1
    }
  }
  EXPECT_EQ(xs, (std::vector<int>{60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
  EXPECT_EQ(debris[3].active, 0);
  EXPECT_EQ(debris[700].active, 0);
}

TEST_F(ActorTest, DebrisOfOneStageFinishesInTheNext) {
  debris[500] = DebrisParticle{100.0, 100.0, 0.0, 1.0, 30, 1};
  int seenY = -1, seenLife = -1;
  bool drawn = false;
  RunSceneWithHook(kStage1, [&](int frame) {
    if (frame != 2) return;  // the first frame of play
    seenY = static_cast<int>(debris[500].y);
    seenLife = debris[500].life;
    for (const auto& d : harness::FrameDraws()) {
      drawn |= d.kind == harness::DrawRecord::Image && d.handle == debrisImage && d.x == 100 && d.y == 101;
    }
  }, 2);
  EXPECT_EQ(seenY, 101);
  EXPECT_EQ(seenLife, 29);
  EXPECT_TRUE(drawn);
}

// ---- Fireworks ----------------------------------------------------------------------------------

// Moves the generator to the next state whose roll R(11) gives `want` (or avoids it).
void SeekFireworkRoll(bool lucky) {
  for (;;) {
    const uint32_t s = GetGameRandState();
    const bool isLucky = Roll(11) == 10;
    if (isLucky == lucky) {
      SetGameRandState(s);
      return;
    }
  }
}

TEST_F(ActorTest, LuckyRollStartsAFireworkInTheUpperPartShownThatFrame) {
  SeekFireworkRoll(true);
  const uint32_t start = GetGameRandState();
  Frame(UpdateFireworks);
  EXPECT_EQ(DrawsSince(start), 3);
  SetGameRandState(start);
  Roll(11);
  const int x = Roll(258), y = Roll(323);
  EXPECT_EQ(fireworks[0].active, 1);
  EXPECT_EQ(fireworks[0].x, x);
  EXPECT_EQ(fireworks[0].y, y);
  EXPECT_EQ(fireworks[0].timer, 19);
  ASSERT_EQ(ImageDraws(kBurst).size(), 1u);
  EXPECT_EQ(ImageDraws(kBurst)[0].x, x);
  EXPECT_EQ(Bangs(), 1);

  // Any other roll adds nothing and rolls nothing more.
  fireworks[0] = Firework{0, 0, 0, 0};
  harness::ClearRecords();
  SeekFireworkRoll(false);
  const uint32_t other = GetGameRandState();
  Frame(UpdateFireworks);
  EXPECT_EQ(DrawsSince(other), 1);
  EXPECT_EQ(fireworks[0].active, 0);
  EXPECT_TRUE(ImageDraws(kBurst).empty());
  EXPECT_EQ(Bangs(), 0);
}

TEST_F(ActorTest, FireworkPositionsStayInTheirRange) {
  int made = 0;
  for (int frame = 0; frame < 5000; ++frame) {
    UpdateFireworks();
    for (const Firework& f : fireworks) {
      if (!f.active || f.timer != 19) continue;
      ++made;
      EXPECT_GE(f.x, 0);
      EXPECT_LE(f.x, 257);
      EXPECT_GE(f.y, 0);
      EXPECT_LE(f.y, 322);
    }
  }
  // About one in eleven frames.
  EXPECT_GT(made, 5000 / 11 - 100);
  EXPECT_LT(made, 5000 / 11 + 100);
}

TEST_F(ActorTest, FireworkShowsTwentyFramesWithABangInEach) {
  fireworks[4] = Firework{30, 40, 1, 20};
  fireworks[6] = Firework{50, 60, 1, 5};
  int shown = 0;
  for (int frame = 1; frame <= 25; ++frame) {
    harness::ClearRecords();
    SeekFireworkRoll(false);  // no newcomers
    Frame(UpdateFireworks);
    const bool on4 = frame <= 20, on6 = frame <= 5;
    EXPECT_EQ(Bangs(), on4 + on6) << frame;
    EXPECT_EQ(static_cast<int>(ImageDraws(kBurst).size()), on4 + on6) << frame;
    shown += on4;
    EXPECT_EQ(fireworks[4].active, frame < 20 ? 1 : 0) << frame;
  }
  EXPECT_EQ(shown, 20);
}

TEST_F(ActorTest, FullFireworkPoolIgnoresALuckyRoll) {
  for (int i = 0; i < kFireworkCount; ++i) fireworks[i] = Firework{i, i, 1, 20};
  SeekFireworkRoll(true);
  const uint32_t start = GetGameRandState();
  Frame(UpdateFireworks);
  EXPECT_EQ(DrawsSince(start), 1);
  EXPECT_EQ(Bangs(), kFireworkCount);
  EXPECT_EQ(static_cast<int>(ImageDraws(kBurst).size()), kFireworkCount);
  for (int i = 0; i < kFireworkCount; ++i) EXPECT_EQ(fireworks[i].x, i);
}

TEST_F(ActorTest, ClearSequenceSetsOffFireworks) {
  int bursts = 0, bangs = 0;
  RunSceneWithHook(kStage1, [&](int frame) {
    if (frame == 3) {
      bossPhase = 4;
      fireworkImage = kBurst;
      fireworkSound = kBang;
    }
    if (frame > 3) bursts += CountDrawsOf(kBurst);
  }, 300);
  bangs = Bangs();
  EXPECT_GT(bursts, 0);
  EXPECT_EQ(bangs, bursts);  // one start per firework shown per frame
  EXPECT_EQ(bossY, -150);
}

}  // namespace
