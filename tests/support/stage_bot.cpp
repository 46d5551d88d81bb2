// The whole-stage test player.
#include "support/stage_bot.h"

#include <cstdlib>

#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "stage_kit/stage.h"
#include "support/aim.h"
#include "support/game_reset.h"

StageBot::StageBot(std::string name, std::function<std::string()> scene)
    : name_(std::move(name)), scene_(std::move(scene)) {}

void StageBot::operator()(int frame) {
  harness::SetPad(AimPad(frame));

  if (energy < 3) energy = 5;

  const char* dir = std::getenv("MM2_DUMP_DIR");
  if (dir == nullptr || scene_ == nullptr) return;
  const std::string label = CountDrawsOf(clearImage) > 0 ? "clear-picture" : scene_();
  if (label.empty()) return;
  // The clear picture is the last frame of a run: save it at once.
  const int when = label == "clear-picture" ? 1 : 240;
  if (++framesSeen_[label] == when) harness::SaveFramebufferPng(std::string(dir) + "/" + name_ + "-" + label + ".png");
}
