// Start-up and the fixed chain of scenes: title, each chapter's story and stage, ending, title again.
#include "platform/platform.h"
#include "shell/shell.h"
#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "story/story.h"

namespace {

// The chapters in the order they are played: a story scene, then its stage.
struct Chapter {
  const char* storyName;
  int (*story)();
  const char* stageName;
  const StageDef* stage;
};

constexpr Chapter kChapters[] = {
    {"story1", RunStory1, "stage1", &kStage1}, {"story2", RunStory2, "stage2", &kStage2},
    {"story3", RunStory3, "stage3", &kStage3}, {"story4", RunStory4, "stage4", &kStage4},
    {"story5", RunStory5, "stage5", &kStage5},
};
constexpr int kChapterCount = static_cast<int>(sizeof kChapters / sizeof kChapters[0]);

const Chapter& ChapterOf(ChainStep step) { return kChapters[step.stage - 1]; }

}  // namespace

int ChapterCount() { return kChapterCount; }

ChainStep NextScene(ChainStep current, int result) {
  switch (current.scene) {
    case Scene::Title:
      return result == 0 ? ChainStep{Scene::Story, 1} : ChainStep{Scene::End, 0};
    case Scene::Story:
      return result == 0 ? ChainStep{Scene::Stage, current.stage} : ChainStep{Scene::End, 0};
    case Scene::Stage:
      if (result <= 0) return {Scene::End, 0};
      if (result == StageCleared) {
        if (current.stage == kChapterCount) return {Scene::Ending, 0};
        return {Scene::Story, current.stage + 1};
      }
      if (result == StageToTitle) return {Scene::Title, 0};
      return {Scene::Stage, current.stage};  // a continue: the same stage again, without its story
    case Scene::Ending:
      return result == 0 ? ChainStep{Scene::Title, 0} : ChainStep{Scene::End, 0};
    case Scene::End:
      break;
  }
  return {Scene::End, 0};
}

const char* SceneName(ChainStep step) {
  switch (step.scene) {
    case Scene::Title:
      return "title";
    case Scene::Story:
      return ChapterOf(step).storyName;
    case Scene::Stage:
      return ChapterOf(step).stageName;
    case Scene::Ending:
      return "ending";
    case Scene::End:
      break;
  }
  return "end";
}

namespace {

void ReleaseTrack(int& handle) {
  DeleteSound(handle);
  handle = -1;
}

// A scene's music is not heard again until the scene comes back and loads it anew, except a
// stage's when the stage runs again at once (a continue): free it when the scene hands over to
// another, so the tracks of past scenes do not stay in memory. When the game ends, PlatformEnd
// frees everything as it is.
void ReleaseMusicOf(ChainStep step, int result) {
  const ChainStep next = NextScene(step, result);
  if (next.scene == Scene::End) return;
  switch (step.scene) {
    case Scene::Title:
      ReleaseTrack(titleMusic);
      break;
    case Scene::Story:
    case Scene::Ending:
      ReleaseTrack(storyMusic);
      break;
    case Scene::Stage:
      if (next.scene == Scene::Stage && next.stage == step.stage) break;
      ReleaseTrack(stageMusic);
      ReleaseTrack(bossMusic);
      break;
    case Scene::End:
      break;
  }
}

int RunSceneRoutine(ChainStep step) {
  switch (step.scene) {
    case Scene::Title:
      return RunTitleScreen();
    case Scene::Story:
      return ChapterOf(step).story();
    case Scene::Stage:
      return RunStageFrame(*ChapterOf(step).stage);
    case Scene::Ending:
      return RunEnding();
    case Scene::End:
      break;
  }
  return -1;
}

}  // namespace

int RunScene(ChainStep step) {
  const int result = RunSceneRoutine(step);
  ReleaseMusicOf(step, result);
  return result;
}

int StartUp() {
  SetLogOutput(0);
  SetWindowTitle("もるてもるて２");
  ChangeWindowMode(1);
  SetScreenMode(kScreenWidth, kScreenHeight, 16, 60);
  if (PlatformInit() == -1) return -1;
  SetDrawTarget(kBackBuffer);
  ClearScreen();
  hiScore = 0;
  KeepBestScore(&hiScore);
  return 0;
}

int GameMain() {
  if (StartUp() == -1) return -1;

  ChainStep step{Scene::Title, 0};
  while (step.scene != Scene::End) {
    int result = RunScene(step);
    step = NextScene(step, result);
  }
  PlatformEnd();
  return 0;
}
