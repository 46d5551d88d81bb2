// What the game keeps between runs: the best score's and the settings' file formats, the store's
// safe replacement and its lock, and the best score kept by the runner (--best-score) through a
// game over: a fresh file, a corrupt one, a higher one, a folder that cannot be written, two games.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/common/background_writes.h"
#include "platform/common/best_score.h"
#include "platform/common/settings.h"
#include "platform/common/store.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;
using simtest::Lines;
using simtest::OutDir;
using simtest::ReadFile;
using simtest::WriteFile;
using simtest::RunSim;


TEST(BestScoreFile, OnlyDigitsAndANewlineInRangeAreAScore) {
  struct Case {
    const char* text;
    bool good;
    int value;
  };
  const Case cases[] = {
      {"0\n", true, 0},          {"123456\n", true, 123456},     {"2147483647\n", true, 2147483647},
      {"42", true, 42},          {"42\r\n", true, 42},           {"0000000007\n", true, 7},
      {"", false, 0},            {"\n", false, 0},               {"2147483648\n", false, 0},
      {"-5\n", false, 0},        {"+5\n", false, 0},             {" 5\n", false, 0},
      {"5 \n", false, 0},        {"12a\n", false, 0},            {"5\n\n", false, 0},
      {"99999999999\n", false, 0}, {"1e5\n", false, 0},
  };
  for (const Case& c : cases) {
    int value = -1;
    EXPECT_EQ(best_score::Parse(c.text, &value), c.good) << '"' << c.text << '"';
    if (c.good) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  int back = -1;
  ASSERT_TRUE(best_score::Parse(best_score::Format(98765), &back));
  EXPECT_EQ(back, 98765);
  EXPECT_EQ(best_score::Format(98765), "98765\n");
}

TEST(SettingsFile, GoodLinesAreTakenAndEachBadOneIsReportedAndLeftOut) {
  settings::Settings s;
  std::vector<std::string> problems;
  settings::Parse(
      "# a comment\n"
      "volume = 3\n"
      "  mute=yes  \r\n"
      "\n"
      "fullscreen = maybe\n"       // bad value: left as it was
      "window = 800x950\n"
      "colour = blue\n"            // unknown key
      "volume = 11\n"              // out of range: the 3 stays
      "just words\n"               // not key = value
      "window = 10x10\n",          // too small: 800x950 stays
      &s, &problems);
  EXPECT_EQ(s.volume, 3);
  EXPECT_TRUE(s.mute);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 950);
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("line 5"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("unknown key 'colour'"), std::string::npos) << problems[1];

  // What is written reads back the same.
  settings::Settings back;
  std::vector<std::string> none;
  settings::Parse(settings::Format(s), &back, &none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(back, s);

  // What goes into a message is printable, whatever the file holds.
  problems.clear();
  settings::Parse("\x1b[2Jvolume\x07 = 1\n", &s, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].find('\x1b'), std::string::npos);
  EXPECT_EQ(problems[0].find('\x07'), std::string::npos);
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = OutDir();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  fs::path dir_;
};

store::Make WriteText(const std::string& text) {
  return [text](store::Read, const std::string&, std::string* next) {
    *next = text;
    return true;
  };
}

TEST_F(StoreTest, UpdateMakesTheFolderAndReplacesTheFileWhole) {
  const fs::path file = dir_ / "a" / "b" / "kept";
  std::string why;
  EXPECT_EQ(store::Update(file.string(), 64, WriteText("one\n"), &why), store::Write::Written) << why;
  EXPECT_EQ(ReadFile(file), "one\n");
  // The maker sees what is there; false leaves it.
  std::string seen;
  EXPECT_EQ(store::Update(file.string(), 64,
                          [&seen](store::Read state, const std::string& current, std::string*) {
                            EXPECT_EQ(state, store::Read::Ok);
                            seen = current;
                            return false;
                          },
                          &why),
            store::Write::Left);
  EXPECT_EQ(seen, "one\n");
  EXPECT_EQ(store::Update(file.string(), 64, WriteText("two\n"), &why), store::Write::Written);
  EXPECT_EQ(ReadFile(file), "two\n");
  // Nothing but the file is left in its folder (the temporary file was renamed over it).
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST_F(StoreTest, ReadsAreBoundedAndOnlyOfRegularFiles) {
  std::string text, why;
  EXPECT_EQ(store::ReadFile((dir_ / "missing").string(), 16, &text, &why), store::Read::Missing);
  WriteFile(dir_ / "big", std::string(17, '1'));
  EXPECT_EQ(store::ReadFile((dir_ / "big").string(), 16, &text, &why), store::Read::TooLarge);
  WriteFile(dir_ / "fits", std::string(16, '1'));
  EXPECT_EQ(store::ReadFile((dir_ / "fits").string(), 16, &text, &why), store::Read::Ok);
  EXPECT_EQ(text.size(), 16u);
  fs::create_directories(dir_ / "folder");
  EXPECT_EQ(store::ReadFile((dir_ / "folder").string(), 16, &text, &why), store::Read::Failed);
  // A file in place of the folder: nothing can be written, and that is said.
  WriteFile(dir_ / "plain", "x");
  EXPECT_EQ(store::Update((dir_ / "plain" / "kept").string(), 16, WriteText("1\n"), &why), store::Write::Failed);
  EXPECT_FALSE(why.empty());
}

// Many writers at once, each raising the file to its own score only when that is higher than
// what the file holds: the highest score is what stays, whatever the order.
TEST_F(StoreTest, RaisesAtTheSameMomentKeepTheHighest) {
  const fs::path file = dir_ / "best-score";
  for (int round = 0; round < 5; ++round) {
    fs::remove(file);
    std::vector<std::thread> writers;
    int highest = 0;
    for (int i = 0; i < 8; ++i) {
      const int score = 1000 + ((i * 37 + round * 11) % 8) * 100;
      highest = std::max(highest, score);
      writers.emplace_back([&file, score] {
        best_score::Keeper keeper;
        int best = 0;
        keeper.Start(file.string(), &best);
        best = std::max(best, score);
        keeper.Check();
      });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(ReadFile(file), best_score::Format(highest)) << "round " << round;
  }
}

#ifndef _WIN32
// A game stopped in the middle of a write (held in a debugger) keeps its lock: another game gives
// up on its write after a while, says why, and plays on, rather than freezing.
TEST_F(StoreTest, AWriteGivesUpOnALockHeldForSeconds) {
  const fs::path file = dir_ / "kept";
  std::string why;
  ASSERT_EQ(store::Update(file.string(), 16, WriteText("1\n"), &why), store::Write::Written);
  const int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  EXPECT_EQ(store::Update(file.string(), 16, WriteText("2\n"), &why), store::Write::Failed);
  EXPECT_NE(why.find("lock"), std::string::npos) << why;
  close(folder);
  EXPECT_EQ(ReadFile(file), "1\n");
  EXPECT_EQ(store::Update(file.string(), 16, WriteText("2\n"), &why), store::Write::Written);
}

// A game whose best-score file is locked by another plays on: the rise is written on the file
// writer's thread, once the lock is let go, and Check never waits for it.
TEST_F(StoreTest, ABestScoreWaitingForALockHoldsUpNoFrame) {
  const fs::path file = dir_ / "best-score";
  const int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  best_score::Keeper keeper;
  int best = 0;
  keeper.Start(file.string(), &best, best_score::Keeper::Writes::InBackground);
  best = 700;
  keeper.Check();  // written at once, this would wait out the lock and fail
  EXPECT_FALSE(fs::exists(file));
  close(folder);
  background_writes::Finish();
  EXPECT_EQ(ReadFile(file), "700\n");
}
#endif

// The file writer runs the newest waiting job of each kind, in turn, off the caller's thread.
TEST(FileWriter, KeepsOnlyTheNewestWaitingJobOfEachKind) {
  std::mutex m;
  std::condition_variable changed;
  bool started = false, go = false;
  std::vector<int> ran;
  auto note = [&](int n) {
    std::lock_guard<std::mutex> lock(m);
    ran.push_back(n);
  };
  using background_writes::Slot;
  background_writes::Post(Slot::BestScore, [&] {
    std::unique_lock<std::mutex> lock(m);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return go; });
    ran.push_back(1);
  });
  {
    std::unique_lock<std::mutex> lock(m);
    changed.wait(lock, [&] { return started; });
  }
  // The first is running (and waits for us): these wait, and the older score is dropped.
  background_writes::Post(Slot::BestScore, [&] { note(2); });
  background_writes::Post(Slot::Settings, [&] { note(10); });
  background_writes::Post(Slot::BestScore, [&] { note(3); });
  {
    std::lock_guard<std::mutex> lock(m);
    go = true;
    changed.notify_all();
  }
  background_writes::Finish();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 10}));
  // After Finish the writer starts again when needed.
  background_writes::Post(Slot::Settings, [&] { note(11); });
  background_writes::Finish();
  EXPECT_EQ(ran.back(), 11);
}

// ---- The runner's --best-score: stage 2 with one energy left ends in a game over within 500
// frames, which raises the best score to the score of 5000.
const char kGameOver[] = "--scene stage2 --score 5000 --energy 1 --frames 500 --trace ";

struct GameOverRun {
  simtest::SimRun run;
  std::string trace;
};

GameOverRun GameOver(const fs::path& bestScore, const std::string& tag) {
  const fs::path trace = OutDir() / (tag + ".jsonl");
  GameOverRun r;
  r.run = RunSim(std::string(kGameOver) + "\"" + trace.string() + "\" --best-score \"" + bestScore.string() + "\"", tag);
  r.trace = ReadFile(trace);
  return r;
}

// The hiScore of the first trace line.
std::string FirstHiScore(const std::string& trace) {
  const size_t at = trace.find("\"hiScore\":");
  return at == std::string::npos ? std::string() : trace.substr(at + 10, trace.find(',', at) - at - 10);
}

TEST(RunnerBestScore, FreshCorruptHigherAndUnwritableFiles) {
  const fs::path dir = OutDir();
  fs::remove_all(dir / "kept");
  const fs::path file = dir / "kept" / "sub" / "best-score";

  // Fresh: no file, the best score starts at 0 and the game over writes it, with its folders.
  GameOverRun fresh = GameOver(file, "fresh");
  EXPECT_EQ(fresh.run.exitCode, 0) << fresh.run.err;
  EXPECT_EQ(FirstHiScore(fresh.trace), "0");
  EXPECT_EQ(ReadFile(file), "5000\n");
  EXPECT_EQ(fresh.run.err, "");

  // Higher already there: the title starts from it, and the lower game over leaves it.
  WriteFile(file, "9000\n");
  GameOverRun higher = GameOver(file, "higher");
  EXPECT_EQ(FirstHiScore(higher.trace), "9000");
  EXPECT_EQ(ReadFile(file), "9000\n");

  // Corrupt: 0 and one line on standard error; replaced at the rise.
  for (const std::string& bad : {std::string("lots\n"), std::string(200, '7'), std::string("-3\n")}) {
    WriteFile(file, bad);
    GameOverRun corrupt = GameOver(file, "corrupt");
    EXPECT_EQ(corrupt.run.exitCode, 0);
    EXPECT_EQ(FirstHiScore(corrupt.trace), "0");
    ASSERT_EQ(Lines(corrupt.run.err).size(), 1u) << corrupt.run.err;
    EXPECT_NE(corrupt.run.err.find("best score starts at 0"), std::string::npos) << corrupt.run.err;
    EXPECT_EQ(ReadFile(file), "5000\n");
  }

  // A folder that cannot be made (a file stands in its way): one line, and the game plays on.
  WriteFile(dir / "kept" / "blocked", "a file, not a folder");
  GameOverRun unwritable = GameOver(dir / "kept" / "blocked" / "best-score", "unwritable");
  EXPECT_EQ(unwritable.run.exitCode, 0);
  EXPECT_EQ(unwritable.run.LastLine(), "result -1");  // the scene ran to the frame limit
  ASSERT_EQ(Lines(unwritable.run.err).size(), 1u) << unwritable.run.err;
  EXPECT_NE(unwritable.run.err.find("cannot be kept"), std::string::npos);
}

TEST(RunnerBestScore, WithoutTheOptionNothingIsReadOrWritten) {
  // The trace of a run without --best-score is the one the game always gave: it starts at 0.
  const fs::path trace = OutDir() / "plain.jsonl";
  const auto run = RunSim(std::string(kGameOver) + "\"" + trace.string() + "\"", "plain");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FirstHiScore(ReadFile(trace)), "0");
}

TEST(RunnerBestScore, TwoGamesAtOnceKeepTheHigherScore) {
  const fs::path dir = OutDir();
  const fs::path file = dir / "best-score";
  for (int round = 0; round < 3; ++round) {
    fs::remove(file);
    // Two runners at the same moment, scores 5000 and 7000 (started in turn first).
    const std::string low = std::string(kGameOver) + "\"" + (dir / "low.jsonl").string() + "\" --best-score \"" +
                            file.string() + "\"";
    std::string high = low;
    high.replace(high.find("5000"), 4, "7000");
    high.replace(high.find("low.jsonl"), 3, "high");
    std::thread a([&] { RunSim(round % 2 ? low : high, "a"); });
    std::thread b([&] { RunSim(round % 2 ? high : low, "b"); });
    a.join();
    b.join();
    EXPECT_EQ(ReadFile(file), "7000\n") << "round " << round;
  }
}

}  // namespace
