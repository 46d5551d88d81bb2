// The whole game, headless: title, every story and stage, the ending, and the title again, played
// by a bot, never needing two pieces of music at once. The bot tops up energy inside stages (as the stage bot does) so the run always reaches
// the ending; the carried values are checked at each hand-over, where no top-up happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell.h"
#include "story/story.h"
#include "support/game_fixture.h"
#include "support/stage_bot.h"

namespace {

bool FrameHasTextStartingWith(const std::string& prefix) {
  for (const auto& d : harness::FrameDraws()) {
    if (d.kind == harness::DrawRecord::Text && d.text.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

using WholeGameTest = GameTest;

TEST_F(WholeGameTest, BotPlaysFromTheTitleThroughEveryStageAndTheEndingBackToTheTitle) {
  ASSERT_EQ(StartUp(), 0);
  harness::SetDrawPixels(false);  // only the play state and the records matter here

  std::vector<std::string> order;
  ChainStep step{Scene::Title, 0};
  StageBot stageBot("whole-game");
  bool hiScorePageShown = false;
  bool titleShowsNewBest = false;
  int titleVisits = 0;
  struct Handover {
    int scoreAtEnd, energyAtEnd, scoreAtNextStart, energyAtNextStart;
  };
  std::vector<Handover> handovers;
  int scoreAtEnd = -1, energyAtEnd = -1;
  bool awaitingStageStart = false;

  harness::SetFrameHook([&](int frame) {
    if (step.scene == Scene::Stage) {
      if (awaitingStageStart) {
        handovers.push_back({scoreAtEnd, energyAtEnd, score, energy});
        awaitingStageStart = false;
      }
      stageBot(frame);
      return;
    }
    // Title, story pages and the ending: fresh presses of the shot button.
    harness::SetPad(frame % 2 == 0 ? kPadShot : 0);
    if (step.scene == Scene::Ending && FrameHasTextStartingWith("HI-Score")) hiScorePageShown = true;
    if (frame > 400000) harness::CloseWindow();
  });

  // The chain as the entry routine runs it, until the second visit of the title has shown itself.
  while (step.scene != Scene::End) {
    if (step.scene == Scene::Title) ++titleVisits;
    order.push_back(SceneName(step));
    if (step.scene == Scene::Stage && step.stage > 1) awaitingStageStart = true;
    if (titleVisits == 2) {
      // Look at the title's first frame, then leave.
      harness::SetFrameHook([&](int) {
        titleShowsNewBest = FrameHasTextStartingWith("Hi_Score " + std::to_string(hiScore));
        harness::CloseWindow();
      });
    }
    const int result = RunScene(step);
    if (step.scene == Scene::Stage) {
      ASSERT_EQ(result, StageCleared) << SceneName(step);
      scoreAtEnd = score;
      energyAtEnd = energy;
    }
    // The music of the scene that ended is freed as the next one starts, except when the game ends.
    if (titleVisits < 2) {
      const int held[] = {titleMusic, storyMusic, stageMusic, bossMusic};
      for (int h : held) EXPECT_EQ(h, -1) << "music still held after " << SceneName(step);
    }
    step = NextScene(step, result);
  }
  harness::SetFrameHook(nullptr);

  const std::vector<std::string> expected = {"title",  "story1", "stage1", "story2", "stage2", "story3", "stage3",
                                             "story4", "stage4", "story5", "stage5", "ending", "title"};
  EXPECT_EQ(order, expected);
  ASSERT_EQ(handovers.size(), 4u);
  for (const Handover& h : handovers) {
    EXPECT_EQ(h.scoreAtNextStart, h.scoreAtEnd) << "score carries through the story scene";
    EXPECT_EQ(h.energyAtNextStart, h.energyAtEnd) << "energy carries through the story scene";
  }
  EXPECT_GT(score, 0);
  EXPECT_EQ(hiScore, score) << "the ending records the new best";
  EXPECT_TRUE(hiScorePageShown);
  EXPECT_TRUE(titleShowsNewBest);
  // The mixer streams one piece of music at a time: no scene ever started one over another.
  EXPECT_EQ(harness::TracksCutShort(), 0);
}

}  // namespace
