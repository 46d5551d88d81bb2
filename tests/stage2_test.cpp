// Stage 2: the pull, the waves' hits and drops, the second boss, the music checks, and a whole
// run to the clear.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/sound.h"
#include "stage_kit/stage_frame.h"
#include "stages/shared/bombers.h"
#include "stages/shared/magnet_boss.h"
#include "stages/stage2/stage2.h"
#include "stages/stage4/stage4.h"
#include "support/game_fixture.h"
#include "support/stage_bot.h"

namespace {

class Stage2Test : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    arrowImage = LoadImage("DATA\\ya.png", 0);
    archerImage = LoadImage("DATA\\teki02-01-01.png", 0);
    fireballImage = LoadImage("DATA\\hi.png", 0);
    bomberImage1 = LoadImage("DATA\\teki02-02-01.png", 0);
    bomberImage2 = LoadImage("DATA\\teki02-02-02.png", 0);
    boss2Image = LoadImage("DATA\\bosu02.png", 0);
    hitSound = LoadSound("MUSIC\\teki.wav", 3, -1);
    // A flying ship far from where the tests put their enemies, past every spawn limit.
    energy = 5;
    playerState = 0;
    playerX = 330;
    playerY = 420;
    bossX = 128;
    bossY = -128;
    stageSeconds = 179;
    harness::ClearRecords();
  }

  static int PlaysOf(int sound) {
    return static_cast<int>(std::count_if(harness::Sounds().begin(), harness::Sounds().end(), [&](const auto& s) {
      return s.kind == harness::SoundRecord::Play && s.handle == sound;
    }));
  }

  static void Place(EnemyRecord& e, int x, int y, int hp = 1) { e = EnemyRecord{x, y, 0, 1, 64, hp, 1, 1, 0}; }
  static void PlaceShot(int slot, int x, int y) { playerShots[slot] = PlayerShot{x, y, 1}; }
};

// ---- The pull ------------------------------------------------------------------------------------

// With the clock held at 0 no wave comes, so the ship meets nothing but the parked boss.
TEST_F(Stage2Test, PullRaisesAnIdleShipIntoTheParkedBossAfter400Frames) {
  std::vector<int> ys;
  int hitFrame = -1;
  RunSceneWithHook(kStage2, [&](int frame) {
    if (frame < 2) return;  // the loading screen
    stageSeconds = 0;
    ys.push_back(playerY);
    if (hitFrame < 0 && energy == 4) hitFrame = static_cast<int>(ys.size());
    if (ys.size() == 410) harness::CloseWindow();
  });
  ASSERT_GE(ys.size(), 401u);
  for (int n = 1; n <= 400; ++n) ASSERT_EQ(ys[n - 1], 400 - n) << "frame " << n;
  // On frame 401 the ship at y 0 is inside the parked boss's body box (y -160 .. 0).
  EXPECT_EQ(hitFrame, 401);
  EXPECT_EQ(blastY, 0);
}

TEST_F(Stage2Test, PullStillActsOnAShipHoldingDown) {
  std::vector<int> ys;
  harness::SetPad(kPadDown);
  RunSceneWithHook(kStage2, [&](int frame) {
    if (frame < 2) return;
    stageSeconds = 0;
    ys.push_back(playerY);
    if (ys.size() == 8) harness::CloseWindow();
  });
  // +6 while below the 418 bound is not yet reached, -1 always.
  const std::vector<int> expected = {405, 410, 415, 420, 419, 418, 417, 422};
  EXPECT_EQ(ys, expected);
}

TEST_F(Stage2Test, PullGoesOnThroughGameOver) {
  std::vector<int> ys;
  RunSceneWithHook(kStage2, [&](int frame) {
    if (frame < 2) return;
    stageSeconds = 0;
    if (frame == 2) energy = 0;  // game over from the next frame: UpdatePlayer no longer runs
    ys.push_back(playerY);
    if (ys.size() == 5) harness::CloseWindow();
  });
  ASSERT_EQ(ys.size(), 5u);
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_EQ(ys[i], ys[i - 1] - 1);
}

TEST_F(Stage2Test, StartSetsUpTheFastStarfield) {
  RunSceneWithHook(kStage2, [&](int frame) {
    if (frame == 2) harness::CloseWindow();
  });
  for (const Star& s : stars) {
    EXPECT_EQ(s.speed % 3, 0);
    EXPECT_TRUE(s.speed >= 3 && s.speed <= 18) << s.speed;
  }
}

// ---- Hits ----------------------------------------------------------------------------------------

TEST_F(Stage2Test, OneShotThroughTwoArrowsDestroysBoth) {
  Place(enemies[0], 100, 100);
  Place(enemies[1], 104, 110);
  PlaceShot(0, 100, 110);
  UpdateArrowRainA();
  EXPECT_EQ(score, 600);
  EXPECT_EQ(CountActive(enemies), 0);
  EXPECT_EQ(playerShots[0].active, 0);
  EXPECT_EQ(PlaysOf(hitSound), 2);
}

struct FourHitCase {
  const char* name;
  void (*routine)();
  int pointsPerKill;
};

class FourHitEnemies : public Stage2Test, public ::testing::WithParamInterface<FourHitCase> {};

TEST_P(FourHitEnemies, TakeFourHitsAndScoreOnlyOnTheLast) {
  const FourHitCase& c = GetParam();
  Place(enemies[0], 100, 100, 4);
  for (int hit = 1; hit <= 4; ++hit) {
    // A fresh shot inside the enemy's box after its move of 1 down (and at most 3 sideways).
    PlaceShot(0, enemies[0].x + 20, enemies[0].y + 40);
    c.routine();
    EXPECT_EQ(playerShots[0].active, 0) << "hit " << hit << " spends the shot";
    if (hit < 4) {
      EXPECT_EQ(enemies[0].active, 1) << "hit " << hit;
      EXPECT_EQ(enemies[0].hp, 4 - hit);
      EXPECT_EQ(score, 0);
      EXPECT_EQ(PlaysOf(hitSound), 0);
    }
  }
  EXPECT_EQ(enemies[0].active, 0);
  EXPECT_EQ(score, c.pointsPerKill);
  EXPECT_EQ(PlaysOf(hitSound), 1);
  EXPECT_TRUE(std::any_of(std::begin(debris), std::end(debris), [](const DebrisParticle& d) { return d.active != 0; }));
}

INSTANTIATE_TEST_SUITE_P(Stage2, FourHitEnemies,
                         ::testing::Values(FourHitCase{"Archers", UpdateArchers, 300},
                                           FourHitCase{"WaveBombers", UpdateBombers, 300},
                                           FourHitCase{"BossEscortBombers", UpdateBoss2Phase3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage2Test, ShotsPassThroughFallingAndDroppedFireballs) {
  // A falling fireball of the fire rain.
  Place(enemies[0], 100, 100);
  PlaceShot(0, 100, 110);
  UpdateFireRainA();
  EXPECT_EQ(playerShots[0].active, 1);
  EXPECT_EQ(enemies[0].active, 1);

  // A fireball dropped by a bomber, with the bomber itself far from the shot.
  std::memset(enemies, 0, sizeof enemies);
  Place(enemies[0], 250, -100, 4);
  Place(extraEnemies[0], 100, 100);
  PlaceShot(0, 100, 110);
  UpdateBombers();
  EXPECT_EQ(playerShots[0].active, 1);
  EXPECT_EQ(extraEnemies[0].active, 1);
  EXPECT_EQ(score, 0);
}

TEST_F(Stage2Test, AnArcherAndADroppedArrowTogetherCostOneEnergy) {
  playerX = 150;
  playerY = 150;
  Place(enemies[0], 140, 120, 4);
  Place(extraEnemies[0], 150, 140);
  Place(extraEnemies[1], 152, 144);
  UpdateArchers();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(playerState, 1);
}

// ---- Drops ---------------------------------------------------------------------------------------

// The rolls UpdateArchers draws from a given generator state once no archer spawns: the drop
// roll R(13), then a pick R(11) per free slot tried.
struct DropRolls {
  bool drops;
  int picks[kEnemyCount];
};

DropRolls PeekDropRolls(uint32_t state) {
  SetGameRandState(state);
  DropRolls r{};
  r.drops = Roll(13) == 1;
  for (int& p : r.picks) p = Roll(kEnemyCount);
  SetGameRandState(state);
  return r;
}

TEST_F(Stage2Test, ADropThatPicksAnEmptyRecordTriesTheNextFreeSlotWithANewPick) {
  // A generator state whose drop roll succeeds and whose first two picks differ.
  uint32_t state = 1;
  DropRolls r = PeekDropRolls(state);
  while (!r.drops || r.picks[0] == r.picks[1]) r = PeekDropRolls(++state);

  // Slot 0 of extraEnemies is busy (passed without a pick); the archer stands where the second
  // pick lands, so the drop goes into slot 2.
  Place(extraEnemies[0], 10, 300);
  Place(enemies[r.picks[1]], 100, 100, 4);
  SetGameRandState(state);
  UpdateArchers();
  EXPECT_EQ(extraEnemies[1].active, 0);
  ASSERT_EQ(extraEnemies[2].active, 1);
  // Dropped below the archer after its move of 1 down, then moved 6 down in the same call.
  EXPECT_EQ(extraEnemies[2].x, 132);
  EXPECT_EQ(extraEnemies[2].y, 101 + 32 + 6);
  EXPECT_EQ(extraEnemies[2].hp, 1);
}

TEST_F(Stage2Test, ADropWithNoArcherLeftPicksOncePerFreeSlotAndDropsNothing) {
  uint32_t state = 1;
  while (!PeekDropRolls(state).drops) ++state;
  SetGameRandState(state);
  for (int i = 0; i < 1 + kEnemyCount; ++i) GameRand();
  const uint32_t afterTwelveRolls = GetGameRandState();

  SetGameRandState(state);
  UpdateArchers();
  EXPECT_EQ(CountActive(extraEnemies), 0);
  EXPECT_EQ(GetGameRandState(), afterTwelveRolls);
}

// ---- The second boss ------------------------------------------------------------------------------

TEST_F(Stage2Test, SideVolleyBringsFourSlowBulletsFromTheEdges) {
  bossPhase = 2;
  bossX = 128;
  bossY = 11;
  cycleTimer = 0;
  volleyTimer = 70;
  UpdateBoss2Phase2();
  EXPECT_EQ(volleyTimer, 0);
  const struct {
    int angle;
    double startX;
  } expected[4] = {{-40, 0}, {20, 0}, {140, 385}, {200, 385}};
  for (int i = 0; i < 4; ++i) {
    const BossShot& b = bossShots[i];
    const double r = expected[i].angle * 3.1415926535 / 180;
    EXPECT_EQ(b.angle, expected[i].angle);
    EXPECT_EQ(b.fastFrames, 0);
    EXPECT_NEAR(b.vx, 3 * std::cos(r), 1e-9);
    EXPECT_NEAR(b.vy, 3 * std::sin(r), 1e-9);
    // Already moved once, by a third of the speed; gone at once if that left the window.
    EXPECT_NEAR(b.x, expected[i].startX + b.vx / 3, 1e-9);
    const bool inside = b.x > 0 && b.x < 385 && b.y > 0 && b.y < 450;
    EXPECT_EQ(b.active, inside ? 1 : 0) << "bullet " << i << " at y " << b.y;
  }
  EXPECT_EQ(bossShots[4].active, 0);
  // The boss sways by the first step of the table.
  EXPECT_EQ(bossStep, 1);
  EXPECT_EQ(bossX, 128 + swayTable[1]);
}

TEST_F(Stage2Test, PhasesOneAndThreeEmptyTheBulletPool) {
  for (auto phase : {UpdateBoss2Phase1, UpdateBoss2Phase3}) {
    bossShots[0] = BossShot{100, 100, 1, 1, 0, 1, 0};
    bossShots[2000] = BossShot{100, 100, 1, 1, 0, 1, 0};
    phase();
    EXPECT_EQ(bossShots[0].active, 0);
    EXPECT_EQ(bossShots[2000].active, 0);
  }
}

// The second boss's pull: 3 pixels a frame, with stage 2's own pull on top. Stage 4 is sent
// straight to its second boss.
struct BossPullCase {
  const char* name;
  const StageDef* stage;
  int pullPerFrame;
};

class SecondBossPull : public Stage2Test, public ::testing::WithParamInterface<BossPullCase> {};

TEST_P(SecondBossPull, RaisesAnIdleShipIntoTheBoss) {
  const BossPullCase& c = GetParam();
  std::vector<int> phase1Ys;
  int entryFrameDraws = -1;
  int entryBossY = 0;
  RunSceneWithHook(*c.stage, [&](int frame) {
    if (frame < 2) return;
    if (frame == 2) {
      if (c.stage == &kStage4) {
        currentBoss = 1;  // the first boss is done
      } else {
        stageSeconds = 181;  // the waves are over
      }
    }
    if (bossPhase == 1 && entryFrameDraws < 0) {
      entryFrameDraws = CountDrawsOf(boss2Image);
      entryBossY = bossY;
    }
    if (bossPhase == 1 && playerState == 0) phase1Ys.push_back(playerY);
    if (playerState != 0 || frame > 2000) harness::CloseWindow();
  });
  // Phase 1 begins at y 11, the boss drawn by the entry and by phase 1 in the same frame.
  EXPECT_EQ(entryBossY, 11);
  EXPECT_EQ(entryFrameDraws, 2);
  ASSERT_GE(phase1Ys.size(), 10u);
  for (size_t i = 1; i < phase1Ys.size(); ++i) ASSERT_EQ(phase1Ys[i], phase1Ys[i - 1] - c.pullPerFrame);
  // Hit by the boss's body (y -21 .. 139) as soon as it reaches it.
  EXPECT_EQ(playerState, 1);
  EXPECT_LE(blastY, 139);
  EXPECT_GT(blastY, 139 - c.pullPerFrame);
}

INSTANTIATE_TEST_SUITE_P(Stage2And4, SecondBossPull,
                         ::testing::Values(BossPullCase{"Stage2", &kStage2, 4}, BossPullCase{"Stage4", &kStage4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Music checks ---------------------------------------------------------------------------------

// Runs stage 2 in a folder holding only the given music files.
struct MissingMusicCase {
  const char* name;
  std::vector<const char*> present;
  const char* message;
};

class Stage2MissingMusic : public Stage2Test, public ::testing::WithParamInterface<MissingMusicCase> {};

TEST_P(Stage2MissingMusic, ShowsItsMessageBoxAndEndsBeforeTheStarfield) {
  namespace fs = std::filesystem;
  const fs::path build = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("mm2-stage2-" + std::string(GetParam().name));
  fs::remove_all(dir);
  fs::create_directories(dir / "MUSIC");
  for (const char* f : GetParam().present) fs::copy_file(build / "MUSIC" / f, dir / "MUSIC" / f);
  fs::current_path(dir);
  const uint32_t randBefore = GetGameRandState();
  int frames = 0;
  const int result = RunSceneWithHook(kStage2, [&](int) { ++frames; });
  fs::current_path(build);

  EXPECT_EQ(result, StageQuit);
  EXPECT_EQ(frames, 1);  // the loading screen only
  ASSERT_EQ(harness::MessageBoxes().size(), 1u);
  EXPECT_EQ(harness::MessageBoxes()[0], std::string("もるてもるて: ") + GetParam().message);
  EXPECT_EQ(GetGameRandState(), randBefore) << "the starfield was set up";
  // The track the stage did load still streams from its file, which Windows will not remove while
  // it is open: the sounds go first.
  sound::Shutdown();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Stage2, Stage2MissingMusic,
    ::testing::Values(MissingMusicCase{"BossMusic", {"seisai.mp3"}, "読み込みえらー"},
                      MissingMusicCase{"StageMusic", {"d.mp3"}, "演奏出来ません"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A whole run ----------------------------------------------------------------------------------

std::string Stage2Scene() {
  if (bossPhase >= 1 && bossPhase <= 3) return "boss-phase" + std::to_string(bossPhase);
  if (bossPhase == 4) return "clear";
  const char* waves[][2] = {{"6", "arrows-a"}, {"36", "arrows-b"}, {"51", "archers"},
                            {"86", "fire-a"}, {"116", "fire-b"}, {"136", "bombers"}};
  for (auto& w : waves) {
    const int first = std::stoi(w[0]);
    if (stageSeconds >= first + 4 && stageSeconds <= first + 12) return w[1];
  }
  return "";
}

// The bot tops up energy, so the clock never stops and the run always reaches the clear.
TEST_F(Stage2Test, BotPlaysTheStageToItsClear) {
  StageBot bot("stage2", Stage2Scene);
  bool sawEachKind[4] = {};
  int bossMusicFrame = -1, bossMusicPlays = 0;
  bool clearPictureShown = false, fireworksSeen = false;
  int result = RunSceneWithHook(kStage2, [&](int frame) {
    bot(frame);
    const int kinds[4] = {arrowImage, archerImage, fireballImage, bomberImage1};
    for (int k = 0; k < 4; ++k) sawEachKind[k] = sawEachKind[k] || CountDrawsOf(kinds[k]) > 0;
    clearPictureShown = CountDrawsOf(clearImage) == 1;
    fireworksSeen = fireworksSeen || (bossPhase == 4 && CountDrawsOf(fireworkImage) > 0);
    if (bossMusicFrame < 0 && bossMusicOn == 1) {
      bossMusicFrame = frame;
      EXPECT_EQ(stageSeconds, 181);
    }
  }, 40000);
  for (const auto& s : harness::Sounds()) {
    if (s.kind == harness::SoundRecord::Play && s.handle == bossMusic) ++bossMusicPlays;
  }
  EXPECT_EQ(result, StageCleared);
  EXPECT_TRUE(clearPictureShown);
  EXPECT_TRUE(fireworksSeen);
  for (bool seen : sawEachKind) EXPECT_TRUE(seen);
  EXPECT_EQ(bossMusicPlays, 1);
  EXPECT_EQ(bossPhase, 4);
}

}  // namespace
