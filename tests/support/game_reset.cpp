// Test support shared by the game's tests.
#include "support/game_reset.h"

#include "shell/shell.h"
#include "stage_kit/stage_frame.h"
#include "story/story.h"

void ResetGameState() {
  // A fresh platform: everything the previous test loaded is released.
  PlatformEnd();
  harness::Reset();
  PlatformInit();
  SetDrawTarget(kBackBuffer);
  ClearScreen();
  SetGameRandState(1);
  ResetPlayState();
  harness::ClearRecords();  // the fixture's own ClearScreen is not the scene's
}

namespace {

template <typename Run>
int RunWithHook(const Run& run, const std::function<void(int frame)>& hook, int maxFrames) {
  harness::SetFrameHook(hook);
  harness::SetMaxFrames(maxFrames);
  int result = run();
  harness::SetFrameHook(nullptr);
  harness::SetMaxFrames(0);
  return result;
}

}  // namespace

int RunSceneWithHook(int (*scene)(), const std::function<void(int frame)>& hook, int maxFrames) {
  return RunWithHook(scene, hook, maxFrames);
}

int RunSceneWithHook(const StageDef& stage, const std::function<void(int frame)>& hook, int maxFrames) {
  return RunWithHook([&stage] { return RunStageFrame(stage); }, hook, maxFrames);
}

int CountDrawsOf(int handle) {
  int n = 0;
  for (const auto& d : harness::FrameDraws()) {
    if ((d.kind == harness::DrawRecord::Image || d.kind == harness::DrawRecord::Rotated) && d.handle == handle) ++n;
  }
  return n;
}
