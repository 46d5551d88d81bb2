// The headless runner's pieces: input scripts, the seeded bot and the per-frame JSON trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/harness.h"

namespace sim {

// One line of an input script: from frame `frame` on, hold `pad` and `keys`; or close the window.
struct ScriptEntry {
  int frame = 0;
  bool close = false;
  int pad = 0;
  std::vector<int> keys;
};

// Reads a script ("FRAME PAD [KEYS]" lines, '#' comments). On a fault gives false and a message
// naming the file and line.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptEntry>& out,
                 std::string& error);
bool LoadScript(const std::string& path, std::vector<ScriptEntry>& out, std::string& error);

// A simple player for soak runs: holds the shot button (let go for one frame in eight so story
// pages turn), weaves across the lower part of the window and answers Y at the continue prompt.
// It has its own generator, so it never draws from the game's.
class Bot {
 public:
  explicit Bot(uint64_t seed);
  // Sets the pad and keys the bot holds during frame `frame`.
  void Drive(int frame, bool inStage);

 private:
  uint32_t Next();
  uint64_t state_;
  int horizontal_ = 0, horizontalLeft_ = 0;
  int vertical_ = 0, verticalLeft_ = 0;
};

// The soak runs' check after every frame: pools, positions, energy, score and the stage counters
// within the ranges the game's rules keep them in, and never two pieces of music at once.
class InvariantCheck {
 public:
  // startEnergy: what the run starts with (--energy, else 5).
  explicit InvariantCheck(int startEnergy);
  // False, with what is wrong, when the state after a frame breaks an invariant. inStage: a stage
  // scene is running (the ship and boss values mean something only there).
  bool Frame(bool inStage, std::string& what);

 private:
  long long lowestEnergy_ = 0, highestEnergy_ = 10;
  int lastScore_ = 0, lastHiScore_ = 0;
};

// --memory: what the platform holds, sampled after every frame, and at the end a report of the
// largest amounts held by kind and the resident memory by mapping.
class MemoryWatch {
 public:
  void Frame();
  void Print(std::FILE* out) const;

 private:
  harness::HeldMemory most_{};
};

// Writes one JSON object per frame with the play state the runner reports.
void WriteTraceLine(std::FILE* out, int frame, const char* scene);

}  // namespace sim
