// A simple player for whole-stage runs in tests: holds the shot button, keeps under the boss
// (or weaves across the lower screen while no boss is up), stays low against pulls, and tops up
// energy so that a run always reaches its end. Used as (or inside) a RunSceneWithHook hook.
#pragma once

#include <functional>
#include <map>
#include <string>

class StageBot {
 public:
  // name prefixes the PNGs written when MM2_DUMP_DIR is set: for every label that scene gives
  // (a wave, a boss phase, ...), the 240th frame that carries it is saved as
  // <MM2_DUMP_DIR>/<name>-<label>.png, and so is the frame that shows the clear picture.
  // scene may be null.
  explicit StageBot(std::string name, std::function<std::string()> scene = nullptr);

  void operator()(int frame);

 private:
  std::string name_;
  std::function<std::string()> scene_;
  std::map<std::string, int> framesSeen_;
};
