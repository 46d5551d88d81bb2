// The soak's invariant check (the runner's --check): a run that keeps the invariants passes it
// without a byte of its trace changing, and a broken invariant ends the run at once, naming the
// seed and the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;

using simtest::OutDir;
using simtest::ReadFile;
using simtest::RunSim;
using simtest::SimRun;

TEST(SoakCheck, PassesAStageOfPlayAndLeavesTheTraceAlone) {
  // Stage 2 has the pull, the most bullets of the early stages and its boss within 4000 frames.
  const std::string args = "--scene stage2 --bot 5 --god --energy 5 --frames 4000 --trace ";
  const fs::path plain = OutDir() / "plain.jsonl", checked = OutDir() / "checked.jsonl";
  const SimRun a = RunSim(args + "\"" + plain.string() + "\"", "plain");
  const SimRun b = RunSim(args + "\"" + checked.string() + "\" --check", "checked");
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(b.exitCode, 0) << b.err;
  const std::string ta = ReadFile(plain), tb = ReadFile(checked);
  ASSERT_FALSE(ta.empty());
  EXPECT_TRUE(ta == tb) << "--check changed the run";
}

TEST(SoakCheck, ABrokenInvariantStopsTheRunWithItsSeedAndFrame) {
  struct Case {
    const char* args;
    const char* report;  // empty: no report, the run goes on to its end
  };
  const Case cases[] = {
      {"--scene stage3 --bot 4 --energy 5 --score -5 --frames 100 --check", "seed 4 frame 1: score went from 0 to -5\n"},
      {"--scene stage3 --bot 4 --energy 5 --score -5 --frames 100", ""},  // the check is asked for
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const SimRun r = RunSim(c.args, "case" + std::to_string(n++));
    if (*c.report == '\0') {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.exitCode, 0);
      EXPECT_EQ(r.err.substr(0, std::string(c.report).size()), c.report);
    }
  }
}

}  // namespace
