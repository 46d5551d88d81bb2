// The headless runner, run as the program it is: its result line, its input scripts, its trace
// (the same bytes for the same inputs) and its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;

using simtest::Lines;
using simtest::OutDir;
using simtest::ReadFile;
using simtest::WriteFile;
using simtest::RunSim;
using simtest::SimRun;


// The value of an integer key of one trace line.
int Field(const std::string& line, const std::string& key) {
  std::smatch m;
  // The pattern needs the key in quotes followed by a colon and digits, so keys with string values
  // such as scene never match here; the first match on the line is taken.
  if (!std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) {
    ADD_FAILURE() << key << " missing in " << line;
    // ADD_FAILURE records the failure without stopping the test, and -99999 is an energy, frame or
    // position no comparison here expects, so the caller's check fails too.
    return -99999;
  }
  return std::stoi(m[1]);
}

// Quoting keeps a path that holds spaces as one argument on the runner's command line.
std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

TEST(SimTest, SceneRunEndsWithItsResult) {
  // Stopped by the frame limit with no input, a stage run prints result -1 as its last line.
  SimRun quit = RunSim("--scene stage1 --frames 30");
  EXPECT_EQ(quit.exitCode, 0) << quit.err;
  EXPECT_EQ(quit.LastLine(), "result -1");

  // Z held from the start: the title starts a game on its 100th frame.
  const fs::path script = OutDir() / "z.txt";
  WriteFile(script, "1 16\n");
  // 500 frames leaves room well past the 100th frame at which the game starts.
  SimRun start = RunSim("--scene title --script " + Quoted(script) + " --frames 500");
  EXPECT_EQ(start.exitCode, 0) << start.err;
  EXPECT_EQ(start.LastLine(), "result 0");
}

TEST(SimTest, SameInputsGiveTheSameTraceByteForByte) {
  const fs::path a = OutDir() / "a.jsonl", b = OutDir() / "b.jsonl";
  // The same bot seed and options for both runs; the spaces at each end let the trace path follow
  // directly.
  const std::string args = " --bot 11 --god --frames 3000 --trace ";
  SimRun first = RunSim(args + Quoted(a));
  SimRun second = RunSim(args + Quoted(b));
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.exitCode, 0) << second.err;
  const std::string ta = ReadFile(a), tb = ReadFile(b);
  ASSERT_FALSE(ta.empty());
  // Comparing with == keeps gtest from printing both whole traces when they differ.
  EXPECT_TRUE(ta == tb) << "the two traces differ";

  const auto lines = Lines(ta);
  // One line per frame, numbered from 1 to the frame limit.
  ASSERT_EQ(lines.size(), 3000u);
  EXPECT_EQ(Field(lines.front(), "frame"), 1);
  EXPECT_EQ(Field(lines.back(), "frame"), 3000);
  // The bot gets through the title into a stage, and fires there.
  bool inStage = false, fired = false;
  for (const auto& line : lines) {
    if (line.find("\"scene\":\"stage1\"") == std::string::npos) continue;
    inStage = true;
    fired |= Field(line, "playerShots") > 0;
  }
  EXPECT_TRUE(inStage);
  EXPECT_TRUE(fired);

  // Exactly these keys, in this order.
  std::vector<std::string> keys;
  // Only a quoted run of letters followed by a colon counts as a key, so string values such as
  // "stage1" are not collected.
  const std::regex key("\"([A-Za-z]+)\":");
  for (auto it = std::sregex_iterator(lines[0].begin(), lines[0].end(), key); it != std::sregex_iterator(); ++it) {
    keys.push_back((*it)[1]);
  }
  const std::vector<std::string> want = {
      "frame", "scene", "stageSeconds", "score", "energy", "hiScore", "playerX", "playerY", "playerState",
      "bossPhase", "bossHp", "bossX", "bossY", "pools", "playerShots", "enemyShots", "enemies", "extraEnemies",
      "risers", "bossShots", "burstShots", "debris", "fireworks"};
  EXPECT_EQ(keys, want);
  // The first line must be a single JSON object with nothing before or after its braces.
  EXPECT_EQ(lines[0].front(), '{');
  EXPECT_EQ(lines[0].back(), '}');
}

TEST(SimTest, ScriptHoldsItsInputFromItsFrameOn) {
  const fs::path script = OutDir() / "right.txt", trace = OutDir() / "t.jsonl";
  // A script line gives a frame and the input held from that frame until the next line; text after
  // # and blank lines are ignored.
  WriteFile(script,
            "# the ship goes right for frames 5 to 9\n"
            "\n"
            "5 4\n"
            "10 0   # and stops\n");
  SimRun run = RunSim("--scene stage1 --frames 12 --script " + Quoted(script) + " --trace " + Quoted(trace));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(ReadFile(trace));
  ASSERT_EQ(lines.size(), 12u);
  // Frame 1 is the loading screen; play starts at frame 2.
  const int want[12] = {0, 176, 176, 176, 182, 188, 194, 200, 206, 206, 206, 206};
  // Index i holds frame i + 1; frame 1 is skipped since playerX is 0 while loading.
  for (int i = 1; i < 12; ++i) EXPECT_EQ(Field(lines[i], "playerX"), want[i]) << "frame " << i + 1;
}

TEST(SimTest, ScriptKeysAndClose) {
  const fs::path escape = OutDir() / "escape.txt", close = OutDir() / "close.txt";
  const fs::path t1 = OutDir() / "t1.jsonl", t2 = OutDir() / "t2.jsonl";
  WriteFile(escape, "3 0 1\n");  // Escape from frame 3
  WriteFile(close, "7 close\n");
  SimRun a = RunSim("--scene stage1 --script " + Quoted(escape) + " --trace " + Quoted(t1));
  EXPECT_EQ(a.LastLine(), "result -1");
  // The frame on which the escape or close takes effect writes no trace line: 2 lines for an
  // escape at frame 3, 6 for a close at frame 7.
  EXPECT_EQ(Lines(ReadFile(t1)).size(), 2u);
  SimRun b = RunSim("--scene stage1 --script " + Quoted(close) + " --trace " + Quoted(t2));
  EXPECT_EQ(b.LastLine(), "result -1");
  EXPECT_EQ(Lines(ReadFile(t2)).size(), 6u);

}

TEST(SimTest, BadScriptsAndOptionsAreRefused) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"5 4\n5 0\n", ":2:"},      // frames must increase
      {"x 4\n", ":1:"},
      {"3\n", ":1:"},
      {"3 16 a\n", ":1:"},
      {"3 16 1,,2\n", ":1:"},
      {"# fine\n3 close 1\n", ":2:"},
      {"3 16 1 2\n", ":1:"},
      {"3 -4\n", ":1:"},
  };
  const fs::path script = OutDir() / "bad.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(script, c.text);
    SimRun r = RunSim("--scene stage1 --frames 5 --script " + Quoted(script));
    // A refused script exits with 2 and prints no result line.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(script.string() + c.where), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("result"), std::string::npos);
  }
  // Options are refused the same way: an unknown scene, --bot together with --script, an option
  // without its value, --shot without a frame and a file, and a script that does not exist.
  EXPECT_EQ(RunSim("--scene stage9").exitCode, 2);
  EXPECT_EQ(RunSim("--bot 1 --script " + Quoted(script)).exitCode, 2);
  EXPECT_EQ(RunSim("--frames").exitCode, 2);
  EXPECT_EQ(RunSim("--shot 12").exitCode, 2);
  EXPECT_EQ(RunSim("--script " + Quoted(OutDir() / "missing.txt")).exitCode, 2);
}

TEST(SimTest, ChainRunExitsWithTheGamesCode) {
  const fs::path trace = OutDir() / "t.jsonl";
  // With no --scene the runner starts at the title, exits with the game's own code and prints no
  // result line.
  SimRun run = RunSim("--frames 5 --trace " + Quoted(trace));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("result"), std::string::npos);
  const auto lines = Lines(ReadFile(trace));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[4].find("\"scene\":\"title\""), std::string::npos);
}

TEST(SimTest, ScoreEnergyAndGodMode) {
  const fs::path trace = OutDir() / "t.jsonl", up = OutDir() / "up.txt";
  // Straight up into the parked boss, again and again.
  WriteFile(up, "1 8\n");
  SimRun run = RunSim("--scene stage3 --score 1234 --energy 3 --god --frames 400 --script " + Quoted(up) +
                      " --trace " + Quoted(trace));
  EXPECT_EQ(run.LastLine(), "result -1");
  const auto lines = Lines(ReadFile(trace));
  ASSERT_EQ(lines.size(), 400u);
  EXPECT_EQ(Field(lines[1], "energy"), 3);
  EXPECT_GE(Field(lines[1], "score"), 1234);
  // lowest starts above any energy seen, and index 0, the loading frame, is skipped.
  int hits = 0, lowest = 99;
  for (size_t i = 1; i < lines.size(); ++i) {
    const int e = Field(lines[i], "energy");
    lowest = std::min(lowest, e);
    // This counts frames spent at energy 2, not separate hits.
    hits += e == 2;
  }
  EXPECT_GE(hits, 2);     // hit more than once...
  EXPECT_EQ(lowest, 2);   // ...and topped up each time
}

TEST(SimTest, ShotWritesThePictureOfItsFrame) {
  const fs::path png = OutDir() / "frame5.png";
  fs::remove(png);
  // --shot takes a frame and a file joined by a colon.
  SimRun run = RunSim("--scene stage1 --frames 10 --shot 5:" + png.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string data = ReadFile(png);
  ASSERT_GT(data.size(), 8u);
  // A PNG file's signature holds the letters PNG in bytes 1 to 3.
  EXPECT_EQ(data.substr(1, 3), "PNG");
}

}  // namespace
