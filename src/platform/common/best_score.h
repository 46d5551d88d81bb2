// The best score kept between runs: a file holding it as decimal digits and a newline, read once
// when the game starts and written whenever the game's best score rises. Both backends use it (the
// headless one only when the runner is given a file).
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace best_score {

// The file's size at most: ten digits, a newline, and room for a carriage return.
constexpr size_t kMostBytes = 12;

// A score from the file's text: digits (at most ten) and a newline, 0 to 2147483647. False for
// anything else.
bool Parse(const std::string& text, int* score);
std::string Format(int score);

// Watches the game's best score and keeps it in a file.
class Keeper {
 public:
  // Reads the file into *score (0 when the file is missing; 0 and one line on standard error when
  // it cannot be read or holds no score, and it is replaced at the next rise) and from now on
  // watches *score. An empty path: nothing is read or watched. In the background, each rise is
  // written on the file writer's thread (background_writes; its Finish waits for the last one),
  // otherwise at once, before Check returns.
  enum class Writes { AtOnce, InBackground };
  void Start(const std::string& path, int* score, Writes writes = Writes::AtOnce);
  // Writes *score when it has risen since the last look. A file holding a higher score (another
  // game's, written meanwhile) is left as it is. The first write that fails gives one line on
  // standard error; the game plays on.
  void Check() {
    if (score_ != nullptr && *score_ > kept_) Keep();
  }
  void Stop() { score_ = nullptr; }

 private:
  void Keep();
  std::string path_;
  int* score_ = nullptr;
  int kept_ = 0;
  Writes writes_ = Writes::AtOnce;
  // Whether a write has failed and said so; shared with writes still waiting to run.
  std::shared_ptr<std::atomic<bool>> complained_;  // made by Start
};

}  // namespace best_score
