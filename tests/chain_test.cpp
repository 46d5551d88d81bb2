// The scene chain: what follows each scene's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell.h"
#include "stage_kit/stage.h"

namespace {

// One expected transition: the scene left, the result it returned, and the step NextScene must
// give.
struct ChainCase {
  ChainStep from;
  int result;
  ChainStep to;
};

// Stage numbers count only for Story and Stage; for Title, Ending and End only the scene is
// compared, so {End, 0} matches {End, 3}.
bool Same(ChainStep a, ChainStep b) {
  if (a.scene != b.scene) return false;
  return (a.scene != Scene::Story && a.scene != Scene::Stage) || a.stage == b.stage;
}

TEST(SceneChain, EveryTransition) {
  const ChainCase cases[] = {
      {{Scene::Title, 0}, 0, {Scene::Story, 1}},
      {{Scene::Title, 0}, -1, {Scene::End, 0}},
      {{Scene::Title, 0}, 7, {Scene::End, 0}},
      {{Scene::Story, 1}, 0, {Scene::Stage, 1}},
      {{Scene::Story, 4}, 0, {Scene::Stage, 4}},
      {{Scene::Story, 2}, -1, {Scene::End, 0}},
      {{Scene::Stage, 1}, StageCleared, {Scene::Story, 2}},
      {{Scene::Stage, 4}, StageCleared, {Scene::Story, 5}},
      {{Scene::Stage, 5}, StageCleared, {Scene::Ending, 0}},
      {{Scene::Stage, 3}, StageRetry, {Scene::Stage, 3}},   // no story 3 again
      {{Scene::Stage, 2}, 7, {Scene::Stage, 2}},            // any other positive value retries too
      {{Scene::Stage, 2}, StageToTitle, {Scene::Title, 0}},
      {{Scene::Stage, 5}, StageQuit, {Scene::End, 0}},
      {{Scene::Stage, 1}, 0, {Scene::End, 0}},
      {{Scene::Stage, 1}, -5, {Scene::End, 0}},
      {{Scene::Ending, 0}, 0, {Scene::Title, 0}},
      {{Scene::Ending, 0}, -1, {Scene::End, 0}},
  };
  // EXPECT_TRUE does not stop the loop, so every wrong row is reported with its own scene, stage
  // and result.
  for (const ChainCase& c : cases) {
    ChainStep got = NextScene(c.from, c.result);
    EXPECT_TRUE(Same(got, c.to)) << "from scene " << static_cast<int>(c.from.scene) << " stage " << c.from.stage
                                 << " result " << c.result << " gave scene " << static_cast<int>(got.scene)
                                 << " stage " << got.stage;
  }
}

// Every scene done in turn, each stage cleared: the whole game in its order, and back to the title.
TEST(SceneChain, AWholeGameLoopsBackToTheTitle) {
  const std::vector<std::string> game = {"story1", "stage1", "story2", "stage2", "story3", "stage3", "story4",
                                         "stage4", "story5", "stage5", "ending", "title",  "story1"};
  // The title itself is not in the expected list: the first call with result 0 leaves it for
  // story1.
  ChainStep step{Scene::Title, 0};
  std::vector<std::string> seen;
  // The loop stops after as many steps as the list names, so a chain that never reaches the ending
  // still finishes and fails the comparison.
  while (seen.size() < game.size()) {
    // Stages report StageCleared and every other scene 0, the result each gives when finished
    // normally.
    step = NextScene(step, step.scene == Scene::Stage ? StageCleared : 0);
    seen.push_back(SceneName(step));
  }
  EXPECT_EQ(seen, game);
}

}  // namespace
