// The player's ship: movement bounds, firing cadence, extends, damage, the hit timeline and the
// shots' hits on the boss, driven frame by frame through UpdatePlayer and the draw record.
#include <vector>

#include "stage_kit/player.h"
#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "support/game_fixture.h"

namespace {

// Handles no load gives: their draws and plays are recorded all the same, and easy to tell apart.
constexpr int kShip = 9001, kBlast = 9002, kShot = 9003, kAltShot = 9004, kExtendSound = 9101;

struct Drawn {
  int x, y;
  bool operator==(const Drawn& o) const { return x == o.x && y == o.y; }
};

class PlayerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    shipImage = kShip;
    blastImage = kBlast;
    shotImage = kShot;
    altShotImage = kAltShot;
    extendSound = kExtendSound;
    SetStartValues();
    bossPhase = 0;
    energy = 5;
  }

  // One frame of the ship with the pad held; keeps what it drew.
  void Frame(int pad = 0) {
    harness::SetPad(pad);
    ClearScreen();
    UpdatePlayer();
    draws_ = harness::FrameDraws();
    FlipScreen();
  }

  std::vector<Drawn> DrawsOf(int handle) const {
    std::vector<Drawn> out;
    for (const auto& d : draws_) {
      if (d.kind == harness::DrawRecord::Image && d.handle == handle) out.push_back({d.x, d.y});
    }
    return out;
  }

  int BarDraws() const {
    int n = 0;
    for (const auto& d : draws_) n += d.kind == harness::DrawRecord::Line;
    return n;
  }


  static int ExtendPlays() {
    int n = 0;
    for (const auto& s : harness::Sounds()) {
      n += s.kind == harness::SoundRecord::Play && s.handle == kExtendSound && s.playType == kPlayOnce;
    }
    return n;
  }

  std::vector<harness::DrawRecord> draws_;
};

// ---- Movement --------------------------------------------------------------------------------

struct MoveCase {
  const char* what;
  int x, y, pad, frames;
  int wantX, wantY;
};

TEST_F(PlayerTest, MovementBoundsAreTestedBeforeTheMove) {
  const MoveCase cases[] = {
      {"left from the start", 176, 400, kPadLeft, 40, -4, 400},
      {"right from the start", 176, 400, kPadRight, 40, 356, 400},
      {"up from the start", 176, 400, kPadUp, 80, 176, -2},
      {"down from the start", 176, 400, kPadDown, 10, 176, 418},
      {"left at x 0 still moves", 0, 200, kPadLeft, 1, -6, 200},
      {"left at x -1 stops", -1, 200, kPadLeft, 1, -1, 200},
      {"right at x 352 still moves", 352, 200, kPadRight, 1, 358, 200},
      {"right at x 353 stops", 353, 200, kPadRight, 1, 353, 200},
      {"up at y 0 still moves", 100, 0, kPadUp, 1, 100, -6},
      {"up at y -1 stops", 100, -1, kPadUp, 1, 100, -1},
      {"down at y 417 still moves", 100, 417, kPadDown, 1, 100, 423},
      {"down at y 418 stops", 100, 418, kPadDown, 1, 100, 418},
      {"up and down cancel", 100, 200, kPadUp | kPadDown, 5, 100, 200},
      {"up and down at the bottom bound", 100, 418, kPadUp | kPadDown, 3, 100, 418},
      {"up and down above the top bound", 100, -1, kPadUp | kPadDown, 1, 100, 5},
      {"left and right past the left bound", -2, 200, kPadLeft | kPadRight, 1, -2, 200},
      {"left and right past the right bound", 354, 200, kPadLeft | kPadRight, 1, 348, 200},
      {"diagonal", 176, 400, kPadUp | kPadLeft, 2, 164, 388},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    bossX = 10000;  // out of reach, so nothing hits the ship at the top edge
    playerX = c.x;
    playerY = c.y;
    playerState = 0;
    for (int i = 0; i < c.frames; ++i) Frame(c.pad);
    EXPECT_EQ(playerX, c.wantX);
    EXPECT_EQ(playerY, c.wantY);
    EXPECT_EQ(padNow, c.pad);
    EXPECT_EQ(DrawsOf(kShip), (std::vector<Drawn>{{c.wantX, c.wantY}}));
  }
}

// ---- Firing ----------------------------------------------------------------------------------

TEST_F(PlayerTest, HeldShotFiresOnTheFirstFrameAndEverySixthAfter) {
  std::vector<int> shotsAfter;
  for (int frame = 1; frame <= 13; ++frame) {
    Frame(kPadShot);
    shotsAfter.push_back(CountActive(playerShots));
    if (frame == 1) {
      // Made at the ship, moved once and drawn 16 pixels above it in the same frame.
      EXPECT_EQ(DrawsOf(kShot), (std::vector<Drawn>{{184, 384}}));
      EXPECT_EQ(playerShots[0].active, 1);
    }
  }
  EXPECT_EQ(shotsAfter, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3}));

  // Letting go resets the cadence: a new press fires at once.
  Frame(kPadShot);  // frame 14, cooldown 1 -> 2
  EXPECT_EQ(shotCooldown, 2);
  Frame(0);
  EXPECT_EQ(shotCooldown, 0);
  Frame(kPadShot);
  EXPECT_EQ(CountActive(playerShots), 4);
  // Shots go in slot order and climb 16 pixels a frame.
  EXPECT_EQ(playerShots[3].active, 1);
  EXPECT_EQ(playerShots[3].y, 400 - 16);
  EXPECT_EQ(playerShots[0].y, 400 - 16 * 16);
}

TEST_F(PlayerTest, ShotEndsAtTheTopAndIsDrawnOnItsLastFrame) {
  playerShots[0] = {50, 20, 1};
  playerShots[1] = {60, 16, 1};
  Frame();
  EXPECT_EQ(playerShots[0].active, 1);  // at 4
  EXPECT_EQ(playerShots[1].active, 0);  // at 0: ended, but still drawn there
  EXPECT_EQ(DrawsOf(kShot), (std::vector<Drawn>{{50, 4}, {60, 0}}));
  Frame();
  EXPECT_EQ(playerShots[0].active, 0);
  EXPECT_EQ(DrawsOf(kShot), (std::vector<Drawn>{{50, -12}}));
  Frame();
  EXPECT_TRUE(DrawsOf(kShot).empty());
}

TEST_F(PlayerTest, FullPoolRefusesTheShotButTheCooldownCounts) {
  for (auto& s : playerShots) s = {10, 440, 1};
  for (int frame = 1; frame <= 5; ++frame) {
    Frame(kPadShot);
    EXPECT_EQ(shotCooldown, frame);
  }
  EXPECT_EQ(CountActive(playerShots), kPlayerShotCount);
  playerShots[80].active = 0;
  playerShots[50].active = 0;
  Frame(kPadShot);  // sixth frame: cooldown wraps to 0 without a shot
  EXPECT_EQ(shotCooldown, 0);
  EXPECT_EQ(CountActive(playerShots), kPlayerShotCount - 2);
  Frame(kPadShot);  // seventh: fires into the first free slot
  EXPECT_EQ(playerShots[50].active, 1);
  EXPECT_EQ(playerShots[50].y, 400 - 16);
  EXPECT_EQ(playerShots[80].active, 0);
}

TEST_F(PlayerTest, SecondShotModeLeavesLeftOfTheShipWithItsOwnImage) {
  shotMode = 1;
  playerX = 100;
  Frame(kPadShot);
  EXPECT_EQ(DrawsOf(kAltShot), (std::vector<Drawn>{{92, 384}}));
  EXPECT_TRUE(DrawsOf(kShot).empty());
}

TEST_F(PlayerTest, ExplodingShipDoesNotFireAndKeepsItsCooldown) {
  playerState = 1;
  playerTimer = 10;
  shotCooldown = 3;
  playerShots[0] = {40, 300, 1};
  Frame(kPadShot);
  EXPECT_EQ(CountActive(playerShots), 1);
  EXPECT_EQ(shotCooldown, 3);
  EXPECT_EQ(playerShots[0].y, 284);  // shots already flying go on

  playerState = 2;  // a blinking ship fires
  playerTimer = 100;
  blinkCounter = 3;
  shotCooldown = 0;
  Frame(kPadShot);
  EXPECT_EQ(CountActive(playerShots), 2);
}

// ---- Extends ---------------------------------------------------------------------------------

struct ExtendCase {
  const char* what;
  int score, levelBefore;
  int wantLevel, wantGained;
};

TEST_F(PlayerTest, ExtendsFollowTheTableUpToFive) {
  const ExtendCase cases[] = {
      {"just short", 99999, 0, 0, 0},
      {"first threshold", 100000, 0, 1, 1},
      {"two thresholds in one frame", 250000, 0, 2, 2},
      {"all five at once", 600000, 0, 5, 5},
      {"nothing past the fifth", 900000, 5, 5, 0},
      {"from the second on", 300000, 1, 3, 2},
      {"already granted", 199999, 1, 1, 0},
      {"a level ahead of the score grants nothing", 100000, 2, 2, 0},
  };
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(c.what);
    harness::ClearRecords();
    score = c.score;
    extendLevel = c.levelBefore;
    energy = 3;
    Frame();
    EXPECT_EQ(extendLevel, c.wantLevel);
    EXPECT_EQ(energy, 3 + c.wantGained);
    EXPECT_EQ(ExtendPlays(), c.wantGained);
    Frame();  // granted once only
    EXPECT_EQ(energy, 3 + c.wantGained);
  }
}

TEST_F(PlayerTest, ExtendsAreGrantedAgainAfterAContinue) {
  int gainedBefore = -1, gainedAfter = -1;
  int result = RunSceneWithHook(kStage1, [&](int frame) {
    if (frame == 5) score = 150000;
    if (frame == 6) {
      gainedBefore = energy - 5;
      energy = 0;  // game over; Y is answered at the prompt
      harness::SetKey(kKeyY, true);
    }
  }, 1000);
  EXPECT_EQ(result, StageRetry);
  EXPECT_EQ(gainedBefore, 1);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(extendLevel, 0);
  EXPECT_EQ(energy, 5);

  harness::ReleaseAllKeys();
  const int base = harness::FlipCount();  // flips count on across scenes
  result = RunSceneWithHook(kStage1, [&](int frame) {
    if (frame == base + 5) score = 100000;
    if (frame == base + 6) gainedAfter = energy - 5;
  }, base + 8);
  EXPECT_EQ(result, StageQuit);
  EXPECT_EQ(gainedAfter, 1);
  EXPECT_EQ(extendLevel, 1);
}

// ---- Damage and the hit timeline ----------------------------------------------------------------

TEST_F(PlayerTest, HitTakesOneEnergyAndExplodesWhereTheShipWas) {
  playerX = 33;
  playerY = 44;
  HitPlayer();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(playerState, 1);
  EXPECT_EQ(playerTimer, 10);
  EXPECT_EQ(blastX, 33);
  EXPECT_EQ(blastY, 44);
}

TEST_F(PlayerTest, ExplodesForTenFramesThenBlinksForTwoHundredDrawnEveryThird) {
  playerX = 100;
  playerY = 300;
  enemyShots[0] = {104, 304, 0, 0, 1};  // on the ship now
  enemyShots[1] = {180, 404, 0, 0, 1};  // on the respawn point: harmless until the blinking ends

  for (int frame = 1; frame <= 10; ++frame) {
    SCOPED_TRACE(frame);
    // From the frame after the hit, the pad still moves the ship but nothing is fired.
    Frame(frame == 1 ? 0 : kPadRight | kPadShot);
    EXPECT_EQ(DrawsOf(kBlast), (std::vector<Drawn>{{100, 300}}));
    EXPECT_TRUE(DrawsOf(kShip).empty());
    EXPECT_EQ(CountActive(playerShots), 0);
  }
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(playerState, 2);
  EXPECT_EQ(playerTimer, 200);
  EXPECT_EQ(playerX, 176);
  EXPECT_EQ(playerY, 400);
  EXPECT_EQ(enemyShots[0].active, 1);  // a bullet that hits flies on

  int shown = 0;
  for (int k = 1; k <= 200; ++k) {
    SCOPED_TRACE(k);
    Frame();
    const bool drawn = !DrawsOf(kShip).empty();
    EXPECT_EQ(drawn, k % 3 == 0);
    shown += drawn;
    EXPECT_TRUE(DrawsOf(kBlast).empty());
    EXPECT_EQ(playerState, k < 200 ? 2 : 0);
  }
  EXPECT_EQ(shown, 66);
  EXPECT_EQ(energy, 4);

  // Flying again, still on the second bullet: hit at once.
  Frame();
  EXPECT_EQ(energy, 3);
  EXPECT_EQ(playerState, 1);
  EXPECT_EQ(DrawsOf(kBlast), (std::vector<Drawn>{{176, 400}}));
}

struct DamageCase {
  const char* what;
  int phase;
  int playerX, playerY;
  bool hit;
};

TEST_F(PlayerTest, BossBodyHurtsWhereverItIs) {
  // Parked at (128, -128) before it enters: its box reaches the top edge at x 96..256.
  const DamageCase cases[] = {
      {"parked, ship at the top edge", 0, 176, -2, true},
      {"parked, left end of the box", 0, 96, 0, true},
      {"parked, left of the box", 0, 95, 0, false},
      {"parked, right end of the box", 0, 256, 0, true},
      {"parked, right of the box", 0, 257, 0, false},
      {"parked, just below the box", 0, 176, 1, false},
      {"in a phase, inside", 2, 200, 100, true},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    bossX = 128;
    bossY = c.phase == 0 ? -128 : 0;
    bossPhase = c.phase;
    playerX = c.playerX;
    playerY = c.playerY;
    playerState = 0;
    energy = 5;
    Frame();
    EXPECT_EQ(energy, c.hit ? 4 : 5);
    EXPECT_EQ(playerState, c.hit ? 1 : 0);
  }
}

TEST_F(PlayerTest, ParkedBossMeetsTheShipFlyingUp) {
  // A ship flown straight up from the start meets the parked boss at the top edge.
  int framesToHit = 0;
  while (playerState == 0 && framesToHit < 100) {
    Frame(kPadUp);
    ++framesToHit;
  }
  EXPECT_EQ(framesToHit, 67);
  EXPECT_EQ(blastY, -2);
  EXPECT_EQ(energy, 4);

  // During the clear sequence the boss is parked higher, out of reach.
  SetStartValues();
  bossX = 128;
  bossY = -150;
  for (int i = 0; i < 100; ++i) Frame(kPadUp);
  EXPECT_EQ(playerState, 0);
  EXPECT_EQ(playerY, -2);
}

TEST_F(PlayerTest, EnemyBulletBoxIsSixteenPixelsFromTheShip) {
  struct Case {
    int dx, dy;
    bool hit;
  };
  const Case cases[] = {{0, 0, true}, {16, 16, true}, {17, 0, false}, {0, 17, false}, {-1, 5, false}, {5, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    SetStartValues();
    energy = 5;
    enemyShots[7] = {176 + c.dx, 400 + c.dy, 0, 0, 1};
    Frame();
    EXPECT_EQ(energy, c.hit ? 4 : 5);
  }
  // An inactive bullet does nothing.
  SetStartValues();
  energy = 5;
  enemyShots[7] = {180, 404, 0, 0, 0};
  Frame();
  EXPECT_EQ(energy, 5);
}

// ---- The boss -----------------------------------------------------------------------------------

TEST_F(PlayerTest, BossBarOnlyWhileTheShipFliesInAPhase) {
  bossX = 128;
  bossY = 20;
  bossPhase = 1;
  Frame();
  ASSERT_EQ(BarDraws(), 1);
  for (const auto& d : draws_) {
    if (d.kind != harness::DrawRecord::Line) continue;
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 10);
    EXPECT_EQ(d.x2, 385);
    EXPECT_EQ(d.y2, 10);
    EXPECT_EQ(d.handle, MakeColor(50, 50, 255));
  }
  bossPhase = 0;
  Frame();
  EXPECT_EQ(BarDraws(), 0);
  bossPhase = 4;
  Frame();
  EXPECT_EQ(BarDraws(), 0);
  bossPhase = 3;
  playerState = 2;
  playerTimer = 50;
  blinkCounter = 3;
  Frame();
  EXPECT_EQ(BarDraws(), 0);
}

TEST_F(PlayerTest, BossBulletsCountAtTruncatedPositions) {
  struct Case {
    const char* what;
    int phase;
    double x, y;
    bool hit;
  };
  const Case cases[] = {
      {"inside", 1, 10.0, 110.0, true},
      {"right edge, cut down to 32", 2, 32.9, 100.0, true},
      {"past the right edge", 2, 33.0, 100.0, false},
      {"-0.5 is cut toward zero, onto the ship's edge", 3, -0.5, 100.0, true},
      {"-1 stays off", 3, -1.0, 100.0, false},
      {"bottom edge", 1, 0.0, 132.99, true},
      {"not before the boss enters", 0, 10.0, 110.0, false},
      {"not after it is destroyed", 4, 10.0, 110.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStartValues();
    energy = 5;
    bossPhase = c.phase;
    bossX = 128;
    bossY = -400;  // the body far away
    playerX = 0;
    playerY = 100;
    bossShots[1500] = BossShot{c.x, c.y, 0, 0, 0, 1, 0};
    Frame();
    EXPECT_EQ(energy, c.hit ? 4 : 5);
    EXPECT_EQ(bossShots[1500].active, 1);
  }
}

TEST_F(PlayerTest, ShotsAgainstTheBossCarryAcrossAPhaseChangeInOneWalk) {
  bossX = 128;
  bossY = 100;
  bossPhase = 1;
  bossHp = 2;
  score = 1000;
  // All of them reach y 184 after this frame's flight: inside the box.
  playerShots[0] = {150, 200, 1};
  playerShots[3] = {112, 200, 1};  // left end of the box
  playerShots[5] = {111, 200, 1};  // just left of it
  playerShots[6] = {256, 200, 1};  // right end
  playerShots[9] = {200, 200, 1};
  playerX = 300;  // the ship out of the boss's body box
  playerY = 400;
  Frame();
  EXPECT_EQ(bossPhase, 2);
  EXPECT_EQ(bossHp, 77 - 2);
  EXPECT_EQ(score, 6000);
  EXPECT_EQ(playerShots[0].active, 0);
  EXPECT_EQ(playerShots[3].active, 0);
  EXPECT_EQ(playerShots[5].active, 1);
  EXPECT_EQ(playerShots[6].active, 0);
  EXPECT_EQ(playerShots[9].active, 0);
  // Each hit was drawn before it was counted.
  EXPECT_EQ(DrawsOf(kShot).size(), 5u);
}

TEST_F(PlayerTest, LastPhaseEndsAndTheRestOfTheWalkStillCounts) {
  bossX = 128;
  bossY = 100;
  bossPhase = 3;
  bossHp = 1;
  playerShots[0] = {150, 200, 1};
  playerShots[1] = {160, 200, 1};
  playerX = 300;
  Frame();
  EXPECT_EQ(bossPhase, 4);
  EXPECT_EQ(bossHp, 76);
  EXPECT_EQ(score, 5000);
}

TEST_F(PlayerTest, ShotsCountEvenWhenABossBulletHitsTheShip) {
  bossX = 128;
  bossY = 100;
  bossPhase = 1;
  playerX = 300;
  playerY = 400;
  bossShots[0] = BossShot{310.0, 410.0, 0, 0, 0, 1, 0};
  playerShots[0] = {150, 200, 1};
  Frame();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(bossHp, 76);
}

TEST_F(PlayerTest, BlinkingShipsShotsPassThroughTheBoss) {
  bossX = 128;
  bossY = 100;
  bossPhase = 1;
  playerState = 2;
  playerTimer = 100;
  blinkCounter = 3;
  playerX = 300;
  playerShots[0] = {150, 200, 1};
  bossShots[0] = BossShot{310.0, 410.0, 0, 0, 0, 1, 0};
  Frame();
  EXPECT_EQ(bossHp, 77);
  EXPECT_EQ(playerShots[0].active, 1);
  EXPECT_EQ(energy, 5);
}

TEST_F(PlayerTest, BodyHitSkipsTheBossBlockForTheFrame) {
  bossX = 128;
  bossY = 100;
  bossPhase = 1;
  playerX = 150;
  playerY = 150;  // inside the boss's body
  playerShots[0] = {150, 200, 1};
  Frame();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(bossHp, 77);
  EXPECT_EQ(BarDraws(), 0);
}

}  // namespace
