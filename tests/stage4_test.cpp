// Stage 4: the first boss, then at once the second, boss music throughout, and the clear only
// after the second boss.
#include <algorithm>
#include <string>

#include "stage_kit/stage_frame.h"
#include "stages/shared/magnet_boss.h"
#include "stages/stage4/stage4.h"
#include "support/game_fixture.h"
#include "support/stage_bot.h"

namespace {

class Stage4Test : public GameTest {};

std::string Stage4Scene() {
  const std::string boss = currentBoss == 0 ? "boss1" : "boss2";
  if (bossPhase == 0) return boss + "-entry";
  if (bossPhase == 4) return "clear";
  return boss + "-phase" + std::to_string(bossPhase);
}

// The bot tops up energy, so the run always reaches the clear.
TEST_F(Stage4Test, BotPlaysBothBossesAndTheClearComesOnlyAfterTheSecond) {
  StageBot bot("stage4", Stage4Scene);
  int lastBoss = 0, lastPhase = 0, lastScore = 0;
  int switchFrame = -1;
  bool clearEarly = false, clearShown = false, fireworksSeen = false;
  double clearShownAt = 0;
  int clearFrameStart = 0;
  const int result = RunSceneWithHook(kStage4, [&](int frame) {
    bot(frame);
    if (frame < 2) return;
    const bool secondBossDown = currentBoss == 1 && bossPhase == 4;
    const bool clearDrawn = CountDrawsOf(clearImage) > 0 || CountDrawsOf(fireworkImage) > 0;
    if (clearDrawn && !secondBossDown) clearEarly = true;
    fireworksSeen = fireworksSeen || CountDrawsOf(fireworkImage) > 0;
    if (!secondBossDown && clearSeconds != 0) clearEarly = true;
    if (currentBoss == 1 && lastBoss == 0) {
      // The frame in which the first boss lost its last hit point: it is gone, and the second
      // waits at the parked position, not yet drawn.
      switchFrame = frame;
      EXPECT_EQ(lastPhase, 3);
      EXPECT_EQ(score, lastScore + 5000);
      EXPECT_EQ(bossPhase, 0);
      EXPECT_EQ(bossX, 128);
      EXPECT_EQ(bossY, -128);
      EXPECT_EQ(CountDrawsOf(bossImage), 0);
      EXPECT_EQ(CountDrawsOf(boss2Image), 0);
    }
    if (switchFrame > 0 && frame == switchFrame + 1) {
      EXPECT_EQ(bossY, -127);
      EXPECT_EQ(CountDrawsOf(boss2Image), 1);
    }
    if (CountDrawsOf(clearImage) > 0) {
      clearShown = true;
      clearShownAt = harness::VirtualTimeMs();
      clearFrameStart = frameStart;
    }
    lastBoss = currentBoss;
    lastPhase = bossPhase;
    lastScore = score;
  }, 80000);

  EXPECT_EQ(result, StageCleared);
  EXPECT_GT(switchFrame, 0);
  EXPECT_FALSE(clearEarly);
  EXPECT_TRUE(fireworksSeen);
  EXPECT_TRUE(clearShown);
  EXPECT_EQ(clearSeconds, 10);
  // The clear picture is shown as soon as it is drawn; its hold begins after the frame's 17 ms.
  EXPECT_LT(clearShownAt - clearFrameStart, 1.0);
  EXPECT_NEAR(harness::VirtualTimeMs() - clearFrameStart, 17.0 + 5000.0, 1e-6);

  // Boss music from before the first frame, never switched, never the stage music.
  ASSERT_NE(stageMusic, -1);
  ASSERT_NE(bossMusic, -1);
  int bossMusicPlays = 0, firstPlayFrame = -1;
  for (const auto& s : harness::Sounds()) {
    if (s.kind != harness::SoundRecord::Play) continue;
    EXPECT_NE(s.handle, stageMusic);
    if (s.handle == bossMusic) {
      ++bossMusicPlays;
      if (firstPlayFrame < 0) firstPlayFrame = s.frame;
    }
  }
  EXPECT_EQ(bossMusicPlays, 1);
  EXPECT_EQ(firstPlayFrame, 1);
}

}  // namespace
