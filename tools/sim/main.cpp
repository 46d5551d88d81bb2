// morutemorute2-sim: runs the game, or one scene of it, on the headless platform in virtual time,
// driven by an input script or a seeded bot, with a per-frame JSON trace and screenshots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/game_files.h"
#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "sim.h"
#include "stage_kit/stage.h"

namespace {

// Energy a run is taken to start with when --energy is not given; it sets both the top of the
// invariant check's energy range and the level that --god keeps energy from falling below.
constexpr int kStartEnergy = 5;

// Printed to standard output for --help, and to standard error after every option error.
const char kUsage[] =
    "usage: morutemorute2-sim [--scene NAME] [--score N] [--energy N] [--script FILE | --bot SEED]\n"
    "                         [--god] [--check] [--frames N] [--trace FILE] [--shot N:FILE.png]...\n"
    "                         [--frame-hashes FILE] [--memory] [--best-score FILE]\n"
    "  NAME: title, story1..story5, stage1..stage5, ending\n"
    "  --best-score FILE: the best score starts from FILE and each rise is written to it, as the\n"
    "                     game keeps it between runs\n";

// Filled by ParseOptions; Runner keeps a reference to it, so it must outlive the Runner. Each
// has-flag records whether a value was given at all, since 0 is a real score, energy or seed.
struct Options {
  bool hasScene = false;
  // Read only when hasScene is set.
  ChainStep scene{Scene::Title, 0};
  bool hasScore = false, hasEnergy = false;
  int score = 0, energy = 0;
  std::string script;
  bool hasBot = false;
  // ParseOptions only accepts 0 up to the largest long long, so the conversion to uint64_t keeps
  // the value.
  uint64_t botSeed = 0;
  bool god = false;
  bool check = false;  // invariants after every frame; the first broken one aborts the run
  bool memory = false;  // a report of the memory held and resident, at the end
  int frames = 0;  // 0: no limit
  std::string trace;
  std::string frameHashes;  // one line per frame: the frame number and a hash of the picture shown
  // Pairs of frame number and PNG path; several may name the same frame, and OnFlip checks every
  // pair on every flip.
  std::vector<std::pair<int, std::string>> shots;
  std::string bestScore;  // "": the best score is neither read nor written
};

// Chapter numbers run from 1 to ChapterCount(), so "stage3" gives {Stage, 3}, while "stage0" or a
// number past the count gives false. On false, step is left unchanged.
bool SceneFromName(const std::string& name, ChainStep& step) {
  if (name == "title") {
    step = {Scene::Title, 0};
    return true;
  }
  if (name == "ending") {
    step = {Scene::Ending, 0};
    return true;
  }
  for (int k = 1; k <= ChapterCount(); ++k) {
    if (name == "story" + std::to_string(k)) {
      step = {Scene::Story, k};
      return true;
    }
    if (name == "stage" + std::to_string(k)) {
      step = {Scene::Stage, k};
      return true;
    }
  }
  return false;
}

// The whole text must be a decimal number within lo..hi. The *end test rejects trailing text, so
// "12x" fails; "-3" fails when lo is 1. value is written only on success.
bool ParseNumber(const char* text, long long lo, long long hi, long long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  value = v;
  return true;
}

// Gives 0, or 2 after printing what is wrong.
int ParseOptions(int argc, char** argv, Options& o) {
  // Returns 2 so that every caller can just write return bad(...).
  auto bad = [](const std::string& why) {
    std::fprintf(stderr, "morutemorute2-sim: %s\n%s", why.c_str(), kUsage);
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Ends the process with 0 at once, even if later arguments are malformed.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (arg == "--god") {
      o.god = true;
      continue;
    }
    if (arg == "--check") {
      o.check = true;
      continue;
    }
    if (arg == "--memory") {
      o.memory = true;
      continue;
    }
    // The flag-only options have already continued above, so every option that reaches here takes
    // the next argument as its value, even one that starts with "--".
    if (i + 1 >= argc) return bad("missing value after " + arg);
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--scene") {
      if (!SceneFromName(value, o.scene)) return bad(std::string("unknown scene '") + value + "'");
      o.hasScene = true;
    } else if (arg == "--score") {
      // The bounds are the int range, so the static_cast below cannot change the value.
      if (!ParseNumber(value, -2147483647LL - 1, 2147483647LL, n)) return bad("bad --score");
      o.hasScore = true;
      o.score = static_cast<int>(n);
    } else if (arg == "--energy") {
      if (!ParseNumber(value, -2147483647LL - 1, 2147483647LL, n)) return bad("bad --energy");
      o.hasEnergy = true;
      o.energy = static_cast<int>(n);
    } else if (arg == "--script") {
      o.script = value;
    } else if (arg == "--bot") {
      if (!ParseNumber(value, 0, 9223372036854775807LL, n)) return bad("bad --bot seed");
      o.hasBot = true;
      o.botSeed = static_cast<uint64_t>(n);
    } else if (arg == "--frames") {
      // The lower bound is 1 because 0 in Options means no frame limit.
      if (!ParseNumber(value, 1, 2147483647LL, n)) return bad("bad --frames");
      o.frames = static_cast<int>(n);
    } else if (arg == "--trace") {
      o.trace = value;
    } else if (arg == "--best-score") {
      o.bestScore = value;
    } else if (arg == "--frame-hashes") {
      o.frameHashes = value;
    } else if (arg == "--shot") {
      // Splits at the first colon: "120:out/a.png" gives frame 120 and path "out/a.png". An empty
      // path is rejected here, and ":a.png" fails in ParseNumber because the number is empty.
      const char* colon = std::strchr(value, ':');
      if (colon == nullptr || colon[1] == '\0') return bad("--shot wants N:FILE.png");
      std::string number(value, colon);
      if (!ParseNumber(number.c_str(), 1, 2147483647LL, n)) return bad("bad frame in --shot");
      o.shots.emplace_back(static_cast<int>(n), colon + 1);
    } else {
      return bad("unknown option " + arg);
    }
  }
  // Checked after the loop, so the order of the two options does not matter. A repeated option
  // overwrites the earlier one, except --shot, which accumulates.
  if (o.hasBot && !o.script.empty()) return bad("--script and --bot exclude each other");
  return 0;
}

// Call order is Open, Install, Run (once or along the chain), Close. Between Install and clearing
// the hook, the harness calls OnFlip after every frame.
class Runner {
 public:
  explicit Runner(const Options& o)
      : o_(o), bot_(o.botSeed), check_(o.hasEnergy ? o.energy : kStartEnergy) {}

  // The script is parsed before any output file is created, so a bad script leaves no empty trace
  // behind. Output files are truncated.
  bool Open() {
    if (!o_.script.empty()) {
      std::string error;
      if (!sim::LoadScript(o_.script, script_, error)) {
        std::fprintf(stderr, "morutemorute2-sim: %s\n", error.c_str());
        return false;
      }
    }
    if (!o_.trace.empty()) {
      trace_ = std::fopen(o_.trace.c_str(), "wb");
      if (trace_ == nullptr) {
        std::fprintf(stderr, "morutemorute2-sim: cannot write %s\n", o_.trace.c_str());
        return false;
      }
    }
    if (!o_.frameHashes.empty()) {
      hashes_ = std::fopen(o_.frameHashes.c_str(), "wb");
      if (hashes_ == nullptr) {
        std::fprintf(stderr, "morutemorute2-sim: cannot write %s\n", o_.frameHashes.c_str());
        return false;
      }
    }
    godEnergy_ = o_.hasEnergy ? o_.energy : kStartEnergy;
    return true;
  }

  // Can be called more than once, because each pointer is reset after closing.
  void Close() {
    if (trace_ != nullptr) std::fclose(trace_);
    trace_ = nullptr;
    if (hashes_ != nullptr) std::fclose(hashes_);
    hashes_ = nullptr;
  }

  // Sets the input of the first frame and hooks every flip.
  void Install(ChainStep first) {
    // step_ is set before ApplyInput because the bot's moves depend on whether a stage is on.
    // Frame 1's input has to be in place before the first flip; after that, OnFlip sets the input
    // for each next frame.
    step_ = first;
    harness::SetRecordDraws(false);
    ApplyInput(1);
    harness::SetFrameHook([this](int frame) { OnFlip(frame); });
  }

  void PrintMemory() const {
    if (o_.memory) memory_.Print(stdout);
  }

  // step_ tells the trace and the check which scene is on while RunScene runs and OnFlip fires.
  int Run(ChainStep step) {
    step_ = step;
    return RunScene(step);
  }

 private:
  // The trace, the hash and the screenshots record the frame as shown. The check then runs before
  // --god restores energy, so a drop is still seen. Input for frame+1 comes last. With --frames
  // 600, the window is closed after the 600th flip.
  void OnFlip(int frame) {
    if (trace_ != nullptr) sim::WriteTraceLine(trace_, frame, SceneName(step_));
    if (hashes_ != nullptr) std::fprintf(hashes_, "%d %016llx\n", frame, FramebufferHash());
    for (const auto& shot : o_.shots) {
      if (shot.first == frame && !harness::SaveFramebufferPng(shot.second)) {
        std::fprintf(stderr, "morutemorute2-sim: cannot write %s\n", shot.second.c_str());
      }
    }
    if (o_.check) Check(frame);
    if (o_.memory) memory_.Frame();
    // Only raises energy, so energy gained from extends above the start is kept.
    if (o_.god && energy < godEnergy_) energy = godEnergy_;
    ApplyInput(frame + 1);
    if (o_.frames > 0 && frame >= o_.frames) harness::CloseWindow();
  }

  // Stops the run at the first broken invariant. With the bot, the seed is printed too, so the run
  // can be repeated. The trace is flushed, so it holds every line up to the failing frame.
  void Check(int frame) {
    std::string what;
    if (check_.Frame(step_.scene == Scene::Stage, what)) return;
    if (o_.hasBot) {
      std::fprintf(stderr, "seed %llu frame %d: %s\n", static_cast<unsigned long long>(o_.botSeed), frame,
                   what.c_str());
    } else {
      std::fprintf(stderr, "frame %d: %s\n", frame, what.c_str());
    }
    if (trace_ != nullptr) std::fflush(trace_);
    std::fflush(stderr);
    std::abort();
  }

  // The input held while frame `frame` runs.
  void ApplyInput(int frame) {
    if (o_.hasBot) {
      bot_.Drive(frame, step_.scene == Scene::Stage);
      return;
    }
    while (next_ < script_.size() && script_[next_].frame <= frame) {
      const sim::ScriptEntry& e = script_[next_++];
      if (e.close) {
        harness::CloseWindow();
        continue;
      }
      harness::ReleaseAllKeys();
      for (int key : e.keys) harness::SetKey(key, true);
      harness::SetPad(e.pad);
    }
  }

  // A 64-bit hash of the picture shown: any changed pixel changes it (all but certainly). Four
  // lanes, so the multiplies do not wait on each other.
  static unsigned long long FramebufferHash() {
    const uint32_t* p = harness::Framebuffer();
    constexpr int kPixels = kScreenWidth * kScreenHeight;
    uint64_t lane[4] = {1, 2, 3, 4};
    int i = 0;
    for (; i + 4 <= kPixels; i += 4) {
      for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ p[i + k]) * 0x9E3779B97F4A7C15ull;
    }
    for (; i < kPixels; ++i) lane[0] = (lane[0] ^ p[i]) * 0x9E3779B97F4A7C15ull;
    uint64_t h = 0;
    for (uint64_t l : lane) h = (h ^ l ^ (l >> 31)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<unsigned long long>(h);
  }

  const Options& o_;
  sim::Bot bot_;
  sim::InvariantCheck check_;
  sim::MemoryWatch memory_;
  std::vector<sim::ScriptEntry> script_;
  // Index of the first script entry not yet applied. It only moves forward, which relies on the
  // frames of the script increasing.
  size_t next_ = 0;
  std::FILE* trace_ = nullptr;
  std::FILE* hashes_ = nullptr;
  int godEnergy_ = kStartEnergy;
  ChainStep step_{Scene::Title, 0};
};

}  // namespace

// Exit status is 2 for bad options or an unwritable output, -1 when the game folder is missing or
// the platform fails, and 0 otherwise.
int main(int argc, char** argv) {
  Options o;
  if (int bad = ParseOptions(argc, argv, o)) return bad;
  Runner runner(o);
  if (!runner.Open()) return 2;

  // Like the game, it reads DATA/ and MUSIC/ from its working directory, else from beside itself.
  std::string whereLooked;
  if (!game_files::FindGameFolder(&whereLooked)) {
    runner.Close();
    std::fprintf(stderr, "morutemorute2-sim: %s\n", whereLooked.c_str());
    return -1;
  }
  harness::SetBestScoreFile(o.bestScore);
  if (StartUp() == -1) {
    runner.Close();
    std::fprintf(stderr, "morutemorute2-sim: the platform did not start\n");
    return -1;
  }
  // Applied after StartUp and before the first scene runs.
  if (o.hasScore) score = o.score;
  if (o.hasEnergy) energy = o.energy;
  // Installed with the scene that will run first, so the bot's first frame already knows whether
  // it is in a stage.
  runner.Install(o.hasScene ? o.scene : ChainStep{Scene::Title, 0});

  // A single scene runs once and prints its result; NextScene is not consulted.
  if (o.hasScene) {
    int result = runner.Run(o.scene);
    // The hook is cleared before Close, so no later flip can call OnFlip while the files are
    // closed.
    harness::SetFrameHook(nullptr);
    runner.Close();
    runner.PrintMemory();
    std::printf("result %d\n", result);
    std::fflush(stdout);
    PlatformEnd();
    return 0;
  }

  // The chain of the entry routine, run here so the trace knows which scene is on.
  ChainStep step{Scene::Title, 0};
  // Each scene's result picks the next scene, until NextScene gives End.
  while (step.scene != Scene::End) {
    int result = runner.Run(step);
    step = NextScene(step, result);
  }
  harness::SetFrameHook(nullptr);
  runner.Close();
  runner.PrintMemory();
  PlatformEnd();
  return 0;
}
