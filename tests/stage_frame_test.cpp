// The stage frame every stage runs on: clock, game over and continue, clear hold, pacing, quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "support/game_fixture.h"

namespace {

// A stage with no waves and no boss of its own: only the frame's own rules act.
constexpr auto kBareLoads = JoinRows({ImageRow(clearImage, ".\\DATA\\clear.png")}, kQuitCheck);
StageDef BareStage() {
  StageDef s;
  s.loads = kBareLoads;
  s.updatesDebris = false;
  return s;
}
const StageDef kBareStage = BareStage();
int RunBareStage() { return RunStageFrame(kBareStage); }

bool FrameHasText(const std::string& text) {
  for (const auto& d : harness::FrameDraws()) {
    if (d.kind == harness::DrawRecord::Text && d.text == text) return true;
  }
  return false;
}

class StageFrameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    harness::SetWallClockBase(5000);
    energy = 5;
  }
};

TEST_F(StageFrameTest, ClockTicksOncePerWallSecond) {
  std::vector<int> seconds;
  RunSceneWithHook(RunBareStage, [&](int) { seconds.push_back(stageSeconds); }, 1 + 59 * 10);
  // 17 ms frames: 58.8 frames a wall-clock second.
  EXPECT_EQ(seconds.back(), 10);
  for (size_t i = 1; i < seconds.size(); ++i) EXPECT_LE(seconds[i] - seconds[i - 1], 1);
}

TEST_F(StageFrameTest, AStallOfSeveralSecondsTicksOnce) {
  int before = -1, after = -1;
  RunSceneWithHook(RunBareStage, [&](int frame) {
    if (frame == 10) {
      before = stageSeconds;
      WaitMs(4500);  // the window being dragged
    }
    if (frame == 11) after = stageSeconds;
  }, 11);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
}

TEST_F(StageFrameTest, ClockStandsStillWithoutEnergyButToggleRuns) {
  energy = 0;
  int toggles = 0, last = -1;
  RunSceneWithHook(RunBareStage, [&](int) {
    if (secondToggle != last) ++toggles;
    last = secondToggle;
  }, 1 + 59 * 4);
  EXPECT_EQ(stageSeconds, 0);
  EXPECT_GE(toggles, 4);
}

TEST_F(StageFrameTest, ClockNeverPassesOneThousand) {
  RunSceneWithHook(RunBareStage, [&](int frame) {
    if (frame == 1) stageSeconds = 998;
  }, 1 + 59 * 5);
  EXPECT_EQ(stageSeconds, 1000);
}

struct ContinueCase {
  const char* what;
  std::vector<int> keys;
  int expected;
};

TEST_F(StageFrameTest, GameOverWaitsTwoHundredFramesThenReadsYAndN) {
  const ContinueCase cases[] = {
      {"Y continues", {kKeyY}, StageRetry},
      {"N goes to the title", {kKeyN}, StageToTitle},
      {"both held: N wins", {kKeyY, kKeyN}, StageToTitle},
  };
  for (const ContinueCase& c : cases) {
    ResetGameState();
    harness::SetWallClockBase(5000);
    energy = 0;
    score = 4321;
    extendLevel = 2;
    hiScore = 1000;
    for (int k : c.keys) harness::SetKey(k, true);  // held all along: ignored before the prompt
    bool promptBeforeFrame200 = false;
    int result = RunSceneWithHook(RunBareStage, [&](int) {
      if (FrameHasText("コンテニューする？Ｙ・Ｎキー")) promptBeforeFrame200 = true;
    }, 1000);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_FALSE(promptBeforeFrame200) << c.what;
    // The loading screen's flip and 199 frames; the 200th frame returns before flipping.
    EXPECT_EQ(harness::FlipCount(), 200) << c.what;
    EXPECT_EQ(hiScore, 4321) << c.what;
    if (c.expected == StageRetry) {
      EXPECT_EQ(score, 0);
      EXPECT_EQ(energy, 5);
      EXPECT_EQ(extendLevel, 0);
    } else {
      EXPECT_EQ(score, 4321);
      EXPECT_EQ(extendLevel, 2);
    }
  }
}

TEST_F(StageFrameTest, ContinuePromptShowsFromTheTwoHundredthFrameAndWaits) {
  energy = 0;
  int firstPromptFlip = 0;
  int result = RunSceneWithHook(RunBareStage, [&](int flip) {
    if (firstPromptFlip == 0 && FrameHasText("コンテニューする？Ｙ・Ｎキー")) firstPromptFlip = flip;
    if (flip > 1) {
      EXPECT_TRUE(FrameHasText("Game Over")) << "flip " << flip;
    }
  }, 400);
  EXPECT_EQ(result, StageQuit);
  EXPECT_EQ(firstPromptFlip, 201);  // flip 1 is the loading screen
  EXPECT_EQ(gameOverTimer, 0);
}

TEST_F(StageFrameTest, FramesAreShownAsSoonAsDrawnAndStartSeventeenMillisecondsApart) {
  std::vector<int> starts;
  std::vector<double> shown;
  RunSceneWithHook(RunBareStage, [&](int flip) {
    if (flip == 1) return;  // the loading screen
    // Drawing takes no virtual time: a frame shown before any wait is shown at its own start.
    EXPECT_LT(harness::VirtualTimeMs() - frameStart, 1.0) << "flip " << flip;
    starts.push_back(frameStart);
    shown.push_back(harness::VirtualTimeMs());
  }, 600);
  ASSERT_GT(starts.size(), 500u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 17) << "frame " << i + 1;
  // About 58.8 frames a second: the flip's wait for the refresh adds nothing to the 17 ms.
  const double perFrame = (shown.back() - shown.front()) / static_cast<double>(shown.size() - 1);
  EXPECT_NEAR(perFrame, 17.0, 0.05);
}

TEST_F(StageFrameTest, EscapeAndWindowCloseQuit) {
  int result = RunSceneWithHook(RunBareStage, [&](int frame) {
    if (frame == 30) harness::SetKey(kKeyEscape, true);
  });
  EXPECT_EQ(result, StageQuit);
  EXPECT_EQ(harness::FlipCount(), 30);

  ResetGameState();
  result = RunSceneWithHook(RunBareStage, [&](int frame) {
    if (frame == 30) harness::CloseWindow();
  });
  EXPECT_EQ(result, StageQuit);
  EXPECT_EQ(harness::FlipCount(), 30);

  // Escape held while loading: the quit test between loads ends the stage after the loading screen.
  ResetGameState();
  harness::SetKey(kKeyEscape, true);
  EXPECT_EQ(RunBareStage(), StageQuit);
  EXPECT_EQ(harness::FlipCount(), 1);
}

TEST_F(StageFrameTest, ClearHoldsThePictureAfterTenTicks) {
  double destroyedAt = 0;
  double lastFlipAt = 0;
  bool clearPictureShown = false;
  int result = RunSceneWithHook(RunBareStage, [&](int frame) {
    if (frame == 20) {
      bossPhase = 4;
      destroyedAt = harness::VirtualTimeMs();
    }
    lastFlipAt = harness::VirtualTimeMs();
    for (const auto& d : harness::FrameDraws()) {
      if (d.kind == harness::DrawRecord::Image && d.handle == clearImage && d.x == 92 && d.y == 185) {
        clearPictureShown = true;
      }
    }
  }, 5000);
  EXPECT_EQ(result, StageCleared);
  EXPECT_EQ(clearSeconds, 10);
  EXPECT_EQ(bossX, 128);
  EXPECT_EQ(bossY, -150);
  if (clearImage != -1) {
    EXPECT_TRUE(clearPictureShown);
  }
  // Shown between nine and ten seconds after the boss fell, as soon as it was drawn; then the
  // frame's wait for the refresh and the five-second hold.
  EXPECT_GT(lastFlipAt - destroyedAt, 9000.0);
  EXPECT_LE(lastFlipAt - destroyedAt, 10100.0);
  EXPECT_NEAR(harness::VirtualTimeMs() - lastFlipAt, 1000.0 / 60 + 5000.0, 1e-6);
}

// ---- The reset reaches what the stages keep in their own folders ------------------------------------
// Every handle a stage's load table names, and each stage's own fields, go back to their start with
// the play state, as the kit's own do; a stale handle would be released as the old one of the next
// load into it.
TEST(PlayStateReset, ReachesWhatEachStageKeepsItself) {
  const StageDef* const stages[] = {&kStage1, &kStage2, &kStage3, &kStage4, &kStage5};
  for (const StageDef* stage : stages) {
    for (const LoadRow& row : stage->loads) {
      if (row.handle != nullptr) *row.handle = 7;
    }
  }
  currentBoss = 1;
  secondBout = true;
  bossDx = -3;
  bossDy = 3;
  ResetPlayState();
  for (const StageDef* stage : stages) {
    for (const LoadRow& row : stage->loads) {
      if (row.handle != nullptr) {
        EXPECT_EQ(*row.handle, -1) << row.path;
      }
    }
  }
  EXPECT_EQ(currentBoss, 0);
  EXPECT_FALSE(secondBout);
  EXPECT_EQ(bossDx, 0);
  EXPECT_EQ(bossDy, 0);
}

}  // namespace
