// Stage 3: collecting nuggets, shooting slimes, and the clear by the clock.
#include <algorithm>
#include <string>

#include "stage_kit/stage_frame.h"
#include "stages/stage3/stage3.h"
#include "support/game_fixture.h"
#include "support/stage_bot.h"

namespace {

// Loads the stage's pictures and sounds so draws and plays can be matched by handle, and parks the
// ship at (330, 420) with full energy. Records are cleared last, so each count sees only what the
// routine under test did.
class Stage3Test : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    nuggetImage1 = LoadImage("DATA\\kin01.png", 0);
    nuggetImage2 = LoadImage("DATA\\kin02.png", 0);
    slimeImage = LoadImage("DATA\\suraimu01.png", 0);
    coinSound = LoadSound("MUSIC\\ren_coin.mp3", 3, -1);
    hitSound = LoadSound("MUSIC\\teki.wav", 3, -1);
    energy = 5;
    playerState = 0;
    playerX = 330;
    playerY = 420;
    stageSeconds = 100;  // nothing spawns any more
    harness::ClearRecords();
  }

  // Counts Play records of one handle among the sounds recorded since the last ClearRecords.
  static int PlaysOf(int sound) {
    return static_cast<int>(std::count_if(harness::Sounds().begin(), harness::Sounds().end(), [&](const auto& s) {
      return s.kind == harness::SoundRecord::Play && s.handle == sound;
    }));
  }

  // Puts a live record at (x, y) with every other field zero; nuggets go in enemies and slimes in
  // extraEnemies.
  static void Place(EnemyRecord& e, int x, int y) { e = EnemyRecord{x, y, 0, 0, 0, 0, 0, 1, 0}; }
};

// Two nuggets overlapping the ship at once: both collected when it flies, none while it
// explodes or blinks.
class Stage3Collect : public Stage3Test, public ::testing::WithParamInterface<int> {};

// Run for ship states 0, 1 and 2; only a flying ship (state 0) collects. Each nugget adds 100 and
// plays the coin sound, so two give 200 and two plays. Nuggets never take energy.
TEST_P(Stage3Collect, TwoOverlappingNuggets) {
  const int state = GetParam();
  const bool flying = state == 0;
  playerState = state;
  playerTimer = 5;
  playerX = 120;
  playerY = 150;
  Place(enemies[0], 100, 100);
  Place(enemies[1], 110, 110);
  UpdateGoldAndSlimes();
  EXPECT_EQ(score, flying ? 200 : 0);
  EXPECT_EQ(PlaysOf(coinSound), flying ? 2 : 0);
  EXPECT_EQ(enemies[0].active, flying ? 0 : 1);
  EXPECT_EQ(enemies[1].active, flying ? 0 : 1);
  EXPECT_EQ(energy, 5);
}

INSTANTIATE_TEST_SUITE_P(Stage3, Stage3Collect, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "playerState" + std::to_string(info.param); });

// The shot at (100, 110) overlaps the nugget yet stays live. The shot at (255, 215) overlaps both
// slimes, removes both for 300 each and is spent once.
TEST_F(Stage3Test, ShotsPassThroughNuggetsAndOneShotDestroysTwoSlimes) {
  Place(enemies[0], 100, 100);
  playerShots[0] = PlayerShot{100, 110, 1};
  Place(extraEnemies[0], 250, 200);
  Place(extraEnemies[1], 255, 205);
  playerShots[1] = PlayerShot{255, 215, 1};
  UpdateGoldAndSlimes();
  EXPECT_EQ(playerShots[0].active, 1);
  EXPECT_EQ(enemies[0].active, 1);
  EXPECT_EQ(playerShots[1].active, 0);
  EXPECT_EQ(extraEnemies[0].active, 0);
  EXPECT_EQ(extraEnemies[1].active, 0);
  EXPECT_EQ(score, 600);
  EXPECT_EQ(PlaysOf(hitSound), 2);
}

// Both slimes touch the ship in the same call, yet energy falls only from 5 to 4.
TEST_F(Stage3Test, TwoSlimesOnTheShipCostOneEnergy) {
  playerX = 150;
  playerY = 150;
  Place(extraEnemies[0], 140, 130);
  Place(extraEnemies[1], 150, 140);
  UpdateGoldAndSlimes();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(playerState, 1);
}

// Names the scene for the bot: gold during seconds 20 to 30, nothing otherwise.
std::string Stage3Scene() {
  if (stageSeconds >= 20 && stageSeconds <= 30) return "gold";
  return "";
}

// The bot tops up energy, so the clock never stops and the stage always reaches second 106.
TEST_F(Stage3Test, BotPlaysTheStageToItsClearOnSecond106) {
  StageBot bot("stage3", Stage3Scene);
  int lastSecond = -1, secondsAtClear = -1;
  bool clearBefore106 = false, fireworks = false;
  // Each frame either shows the clear picture and records its second, or records the last second
  // seen before it. Together they prove the clear first appears in second 106, with 105 on the
  // frame before.
  const int result = RunSceneWithHook(kStage3, [&](int frame) {
    bot(frame);
    const bool clearShown = CountDrawsOf(clearImage) == 1;
    if (clearShown) {
      secondsAtClear = stageSeconds;
      if (stageSeconds < 106) clearBefore106 = true;
    } else {
      lastSecond = stageSeconds;
    }
    fireworks = fireworks || CountDrawsOf(fireworkImage) > 0;
  }, 20000);
  EXPECT_EQ(result, StageCleared);
  EXPECT_FALSE(clearBefore106);
  EXPECT_EQ(secondsAtClear, 106);
  EXPECT_EQ(lastSecond, 105) << "the frame before the clear was in second 105";
  EXPECT_FALSE(fireworks);
  EXPECT_EQ(bossPhase, 0);
  // Both handles must be loaded, or the check that neither was ever played would compare against
  // -1 and pass.
  ASSERT_NE(bossMusic, -1);
  ASSERT_NE(fireworkSound, -1);
  const auto& sounds = harness::Sounds();
  EXPECT_FALSE(std::any_of(sounds.begin(), sounds.end(), [](const auto& s) {
    return s.kind == harness::SoundRecord::Play && (s.handle == bossMusic || s.handle == fireworkSound);
  }));
  EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const auto& s) {
    return s.kind == harness::SoundRecord::Stop && s.handle == stageMusic;
  }));
}

}  // namespace
