// The title screen: the prompt from the hundredth frame, Z to start, Escape to quit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/shell.h"
#include "support/game_fixture.h"

namespace {

const char kPrompt[] = "Zキーを押してください";

// Finds the first text draw record of the current frame that equals text exactly and reports where
// it was drawn. When there is none, x and y keep what the caller put in them, which is why callers
// preset them to -1.
bool FrameHasText(const std::string& text, int* x = nullptr, int* y = nullptr) {
  for (const auto& d : harness::FrameDraws()) {
    if (d.kind == harness::DrawRecord::Text && d.text == text) {
      if (x) *x = d.x;
      if (y) *y = d.y;
      return true;
    }
  }
  return false;
}

using TitleTest = GameTest;

// The hook runs at each flip. With Z held from the start, the scene returns 0 during its hundredth
// frame, so no flip ever shows the prompt.
TEST_F(TitleTest, ZHeldBeforeThePromptStartsOnTheHundredthFrame) {
  harness::SetPad(kPadShot);
  bool promptSeen = false;
  int result = RunSceneWithHook(RunTitleScreen, [&](int) { promptSeen |= FrameHasText(kPrompt); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(harness::FlipCount(), 99);  // returns before the hundredth frame's flip
  EXPECT_FALSE(promptSeen);
}

// A shot press and release before the prompt must not start the game, and neither must Space held
// later. The press at flip 150 starts it on that same flip, and the prompt first shows at flip
// 100.
TEST_F(TitleTest, AnEarlyPressIsForgottenAndANewPressStarts) {
  int firstPromptFlip = 0;
  int result = RunSceneWithHook(RunTitleScreen, [&](int flip) {
    if (flip == 40) harness::SetPad(kPadShot);
    if (flip == 60) harness::SetPad(0);
    if (flip == 120) harness::SetKey(57, true);  // Space does not start a game
    if (flip == 150) harness::SetPad(kPadShot);
    int x = 0, y = 0;
    if (firstPromptFlip == 0 && FrameHasText(kPrompt, &x, &y)) {
      firstPromptFlip = flip;
      EXPECT_EQ(x, 103);
      EXPECT_EQ(y, 175);
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(firstPromptFlip, 100);
  EXPECT_EQ(harness::FlipCount(), 150);
}

TEST_F(TitleTest, EscapeOrCloseQuitsAtAnyTime) {
  // Each moment gets two fresh runs, one pressing Escape and one closing the window, since the
  // fixture resets only once per test. Both must return -1 on exactly that flip, before and after
  // the prompt.
  for (int when : {1, 50, 99, 130}) {
    ResetGameState();
    int result = RunSceneWithHook(RunTitleScreen, [&](int flip) {
      if (flip == when) harness::SetKey(kKeyEscape, true);
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(harness::FlipCount(), when);

    ResetGameState();
    result = RunSceneWithHook(RunTitleScreen, [&](int flip) {
      if (flip == when) harness::CloseWindow();
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(harness::FlipCount(), when);
  }
}

TEST_F(TitleTest, DrawsVersionAndBestScoreOnceOverWhatWasThere) {
  hiScore = 4321;
  harness::SetPad(kPadShot);
  bool firstFrameTexts = false;
  int laterRedraws = 0;
  RunSceneWithHook(RunTitleScreen, [&](int flip) {
    // Any Clear record on any frame fails the test, so the texts drawn on the first frame must
    // stay on screen without being drawn again.
    int x = -1, y = -1, vx = -1, vy = -1;
    bool hi = FrameHasText("Hi_Score 4321", &x, &y);
    bool ver = FrameHasText("Ver 1.02", &vx, &vy);
    if (flip == 1) {
      firstFrameTexts = hi && ver && x == 0 && y == 0 && vx == 299 && vy == 434;
    } else if (hi || ver) {
      ++laterRedraws;
    }
    for (const auto& d : harness::FrameDraws()) EXPECT_NE(d.kind, harness::DrawRecord::Clear);
  });
  EXPECT_TRUE(firstFrameTexts);
  EXPECT_EQ(laterRedraws, 0);
}

TEST_F(TitleTest, MissingMusicFileIsReportedAndTheTitleRunsSilent) {
  namespace fs = std::filesystem;
  const fs::path old = fs::current_path();
  // An empty folder named after the process id, so test programs running side by side do not share
  // it; there is no MUSIC folder in it, so the title music cannot be opened.
  const fs::path empty = fs::temp_directory_path() / ("mm2-title-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  fs::current_path(empty);
  harness::SetPad(kPadShot);
  testing::internal::CaptureStdout();
  int result = RunTitleScreen();
  std::string out = testing::internal::GetCapturedStdout();
  fs::current_path(old);
  fs::remove_all(empty);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, "    File open Error!!\n");
  EXPECT_EQ(titleMusic, -1);
}

TEST_F(TitleTest, PackedMusicLoadsAndPlaysLoopedThenStopsOnZ) {
  // The packed music is looked for relative to the working directory. The recorded sounds must
  // show titleMusic played in loop mode and, after that, stopped.
  if (!std::filesystem::exists("MUSIC/pimmo-fly.lzs")) GTEST_SKIP() << "title music not built";
  harness::SetPad(kPadShot);
  EXPECT_EQ(RunTitleScreen(), 0);
  ASSERT_NE(titleMusic, -1);
  bool played = false, stopped = false;
  for (const auto& s : harness::Sounds()) {
    if (s.handle != titleMusic) continue;
    if (s.kind == harness::SoundRecord::Play && s.playType == kPlayLoop) played = true;
    if (s.kind == harness::SoundRecord::Stop && played) stopped = true;
  }
  EXPECT_TRUE(played);
  EXPECT_TRUE(stopped);
}

}  // namespace
