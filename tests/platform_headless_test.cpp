// The headless backend: virtual clock and pacing, frame hook and records, input folding, window
// closing, start-up failure, message boxes, and the game's random generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "support/game_fixture.h"

namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformEnd();
    harness::Reset();
    ASSERT_EQ(PlatformInit(), 0);
  }
  void TearDown() override { harness::Reset(); }
};

constexpr double kRefresh = 1000.0 / 60.0;

TEST_F(HeadlessTest, AFlipShowsAtOnceThenTheNextFrameStartsARefreshAfterThisOneBegan) {
  std::vector<double> shownAt;
  harness::SetFrameHook([&](int) { shownAt.push_back(harness::VirtualTimeMs()); });
  EXPECT_EQ(harness::VirtualTimeMs(), 0.0);
  EXPECT_EQ(GetTimeMs(), 0);
  FlipScreen();
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), kRefresh);
  FlipScreen();
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), 2 * kRefresh);
  EXPECT_EQ(GetTimeMs(), 33);  // whole milliseconds, rounded down
  // Each frame was shown when it was drawn, at the start of its refresh, not at its end.
  EXPECT_EQ(shownAt, (std::vector<double>{0.0, kRefresh}));

  // A stage frame: flip, then wait until 17 ms after the frame's start. The flip's own wait ends
  // inside those 17 ms, so the stage runs at 1000/17 frames a second, not at half the refresh rate.
  int start = GetTimeMs();
  for (int i = 0; i < 10; ++i) {
    FlipScreen();
    WaitUntilMs(start + 17);
    EXPECT_EQ(GetTimeMs(), start + 17);
    start = GetTimeMs();
  }
  EXPECT_DOUBLE_EQ(shownAt.back(), start - 17);
  // A frame shorter than the refresh: its flip waits for the rest of it, counted from the frame's
  // start (here the end of the last WaitUntilMs).
  double t = harness::VirtualTimeMs();
  WaitMs(5);
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), t + 5);
  FlipScreen();
  EXPECT_DOUBLE_EQ(shownAt.back(), t + 5);
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), t + kRefresh);
  // A frame that took longer than a refresh: the flip adds nothing.
  t = harness::VirtualTimeMs();
  WaitMs(40);
  FlipScreen();
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), t + 40);
  // A deadline already passed changes nothing; WaitMs of 0 or less neither.
  WaitUntilMs(0);
  WaitMs(0);
  WaitMs(-20);
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), t + 40);
  // ProcessMessage and drawing take no virtual time.
  ProcessMessage();
  ClearScreen();
  EXPECT_DOUBLE_EQ(harness::VirtualTimeMs(), t + 40);
  EXPECT_EQ(harness::FlipCount(), 14);
}

TEST_F(HeadlessTest, WallSecondsFollowTheVirtualClock) {
  harness::SetWallClockBase(1000);
  EXPECT_EQ(GetWallSeconds(), 1000);
  WaitMs(999);
  EXPECT_EQ(GetWallSeconds(), 1000);
  WaitMs(1);
  EXPECT_EQ(GetWallSeconds(), 1001);
  // The frame took longer than a refresh: this flip adds nothing. Then 60 flips of a title-like
  // loop are exactly one second, however many of them run.
  FlipScreen();
  EXPECT_EQ(GetTimeMs(), 1000);
  for (int i = 0; i < 60; ++i) FlipScreen();
  EXPECT_EQ(GetTimeMs(), 2000);
  EXPECT_EQ(GetWallSeconds(), 1002);
  for (int i = 0; i < 60 * 3600; ++i) FlipScreen();
  EXPECT_EQ(GetWallSeconds(), 1002 + 3600);
}

TEST_F(HeadlessTest, TheHookSeesEachShownFrameAndItsDrawsThenTheyAreCleared) {
  std::vector<int> hookFrames;
  std::vector<size_t> drawsSeen;
  std::vector<double> hookTimes;
  harness::SetFrameHook([&](int frame) {
    hookFrames.push_back(frame);
    drawsSeen.push_back(harness::FrameDraws().size());
    hookTimes.push_back(harness::VirtualTimeMs());
  });
  ClearScreen();
  DrawText(1, 2, "a", MakeColor(255, 255, 255), 0);
  DrawImage(3, 4, -1, 1);  // recorded even though it draws nothing
  FlipScreen();
  EXPECT_TRUE(harness::FrameDraws().empty());
  DrawLine(1, 2, 3, 4, 5, 1);
  FlipScreen();
  FlipScreen();
  EXPECT_EQ(hookFrames, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(drawsSeen, (std::vector<size_t>{3, 1, 0}));
  EXPECT_DOUBLE_EQ(hookTimes[0], 0.0);  // shown as soon as it was drawn

  // The records carry what the game passed.
  harness::SetFrameHook(nullptr);
  DrawImageRotated(10, 20, 1.5, 0.25, 42, 1, 1);
  DrawLine(1, 2, 3, 4, MakeColor(1, 2, 3), 2);
  DrawTextFormat(5, 6, MakeColor(255, 255, 255), "Hi_Score %d", 77);
  const auto& d = harness::FrameDraws();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].kind, harness::DrawRecord::Rotated);
  EXPECT_EQ(d[0].handle, 42);
  EXPECT_EQ(d[0].x, 10);
  EXPECT_EQ(d[0].y, 20);
  EXPECT_DOUBLE_EQ(d[0].scale, 1.5);
  EXPECT_DOUBLE_EQ(d[0].angle, 0.25);
  EXPECT_EQ(d[0].mirror, 1);
  EXPECT_EQ(d[1].kind, harness::DrawRecord::Line);
  EXPECT_EQ(d[1].handle, MakeColor(1, 2, 3));
  EXPECT_EQ(d[1].x2, 3);
  EXPECT_EQ(d[1].y2, 4);
  EXPECT_EQ(d[2].kind, harness::DrawRecord::Text);
  EXPECT_EQ(d[2].text, "Hi_Score 77");

  harness::SetRecordDraws(false);
  DrawImage(0, 0, 1, 1);
  EXPECT_TRUE(harness::FrameDraws().empty());
}

TEST_F(HeadlessTest, LoadsAndSoundsAreRecordedAsTheGameWroteThem) {
  FlipScreen();
  int img = LoadImage(".\\DATA\\no-such-picture.png", 0);
  int snd = LoadSound("MUSIC\\no-such-sound.wav", 3, -1);
  EXPECT_EQ(img, -1);
  EXPECT_EQ(snd, -1);
  EXPECT_EQ(PlaySound(snd, kPlayLoop, 1), -1);
  EXPECT_EQ(StopSound(snd), -1);
  const auto& loads = harness::Loads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].kind, harness::LoadRecord::Image);
  EXPECT_EQ(loads[0].path, ".\\DATA\\no-such-picture.png");
  EXPECT_EQ(loads[0].handle, -1);
  EXPECT_EQ(loads[0].frame, 1);
  EXPECT_EQ(loads[1].kind, harness::LoadRecord::Sound);
  EXPECT_EQ(loads[1].path, "MUSIC\\no-such-sound.wav");
  const auto& sounds = harness::Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].kind, harness::SoundRecord::Play);
  EXPECT_EQ(sounds[0].playType, kPlayLoop);
  EXPECT_EQ(sounds[0].result, -1);
  EXPECT_EQ(sounds[1].kind, harness::SoundRecord::Stop);
  harness::ClearRecords();
  EXPECT_TRUE(harness::Loads().empty());
  EXPECT_TRUE(harness::Sounds().empty());
}

TEST_F(HeadlessTest, KeysAndPadFoldIntoPadBits) {
  struct Case {
    std::vector<int> keys;
    int pad;
    int bits;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{208}, 0, kPadDown},
      {{80}, 0, kPadDown},  // numeric keypad 2
      {{203, 77}, 0, kPadLeft | kPadRight},
      {{200}, kPadShot, kPadUp | kPadShot},
      {{44}, kPadShot, kPadShot},  // Z and button 1 together are still one bit
      {{1, 57}, 0, 4096 | 8192},
      {{21, 49}, 0, 0},  // Y and N are not pad bits
  };
  for (const Case& c : cases) {
    harness::ReleaseAllKeys();
    for (int k : c.keys) harness::SetKey(k, true);
    harness::SetPad(c.pad);
    EXPECT_EQ(GetPadInput(kPadInputKeyAndPad1), c.bits);
  }
  harness::ReleaseAllKeys();
  harness::SetKey(kKeyY, true);
  EXPECT_EQ(CheckKey(kKeyY), 1);
  EXPECT_EQ(CheckKey(kKeyN), 0);
  harness::SetKey(kKeyY, false);
  EXPECT_EQ(CheckKey(kKeyY), 0);
  // Out-of-range codes are simply up.
  harness::SetKey(999, true);
  EXPECT_EQ(CheckKey(999), 0);
  EXPECT_EQ(CheckKey(-1), 0);
}

TEST_F(HeadlessTest, ClosingTheWindowEndsMessagesAndWaits) {
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_FALSE(harness::WindowClosed());
  harness::CloseWindow();
  EXPECT_TRUE(harness::WindowClosed());
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(WaitMs(1000), -1);
  EXPECT_EQ(harness::VirtualTimeMs(), 0.0);

  harness::Reset();
  EXPECT_EQ(ProcessMessage(), 0);
  harness::SetMaxFrames(3);
  FlipScreen();
  FlipScreen();
  EXPECT_EQ(ProcessMessage(), 0);
  FlipScreen();
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(HeadlessTest, StartUpCanBeMadeToFailAndMessageBoxesAreLogged) {
  PlatformEnd();
  harness::SetInitFails(true);
  EXPECT_EQ(PlatformInit(), -1);
  harness::SetInitFails(false);
  EXPECT_EQ(PlatformInit(), 0);

  EXPECT_EQ(ShowMessageBox("読み込みえらー", "演奏出来ません"), 0);
  ASSERT_EQ(harness::MessageBoxes().size(), 1u);
  EXPECT_EQ(harness::MessageBoxes()[0], "読み込みえらー: 演奏出来ません");
  EXPECT_EQ(harness::FlipCount(), 0);  // a message box is no frame
}

TEST_F(HeadlessTest, SettingsBeforeStartUpAreAccepted) {
  EXPECT_EQ(SetLogOutput(0), 0);
  EXPECT_EQ(SetWindowTitle("もるてもるて２"), 0);
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(SetScreenMode(385, 450, 16, 60), 0);
  EXPECT_EQ(SetDrawTarget(kBackBuffer), 0);
}

TEST(GameRandTest, FirstValuesFromStateOne) {
  uint32_t saved = GetGameRandState();
  SetGameRandState(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int e : expected) EXPECT_EQ(GameRand(), e);
  // R(n) is rand * n / 32768: from state 1, R(100) gives 0 (41), then 56 (18467).
  SetGameRandState(1);
  EXPECT_EQ(Roll(100), 0);
  EXPECT_EQ(Roll(100), 56);
  EXPECT_EQ(Roll(1), 0);
  // Every value stays in 0..32767 and the state wraps modulo 2^32.
  SetGameRandState(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    int v = GameRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
  SetGameRandState(saved);
}

// A scene runs in-process on the headless backend and ends once the window closes.
using HeadlessSceneTest = GameTest;

TEST_F(HeadlessSceneTest, AStageEndsWithQuitWhenTheWindowCloses) {
  harness::SetFrameHook([](int frame) {
    if (frame == 5) harness::CloseWindow();
  });
  EXPECT_EQ(RunStageFrame(kStage1), StageQuit);
  EXPECT_EQ(harness::FlipCount(), 5);
  EXPECT_GT(harness::VirtualTimeMs(), 4 * 16.0);
}

}  // namespace
