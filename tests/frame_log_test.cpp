// The real window's frame log (MM2_FRAME_LOG): a line a flip in a file that takes them, and one
// line on standard error, once, naming the file and why, when it cannot be opened or written;
// after that the log stops trying and the game goes on.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "platform/sdl/frame_log.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;
using simtest::Lines;
using simtest::OutDir;
using simtest::ReadText;

// Enough flips for the log's 64 KiB blocks to go out several times.
constexpr int kFlips = 6000;

// Runs the log on path through kFlips flips; gives what it said on standard error.
std::string RunLog(const std::string& path) {
  setenv("MM2_FRAME_LOG", path.c_str(), 1);
  testing::internal::CaptureStderr();
  frame_log::Open();
  for (int i = 0; i < kFlips; ++i) frame_log::Flip(i % 2 == 0);
  frame_log::Close();
  unsetenv("MM2_FRAME_LOG");
  return testing::internal::GetCapturedStderr();
}

TEST(FrameLog, AFileThatTakesItGetsAHeaderAndALineAFlip) {
  const fs::path file = OutDir() / "frames.log";
  EXPECT_EQ(RunLog(file.string()), "");
  const auto lines = Lines(ReadText(file));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kFlips) + 1);
  EXPECT_EQ(lines[0], "# flip time_ms thread_cpu_ms shown");
  EXPECT_EQ(lines[1].rfind("1 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines.back().rfind(std::to_string(kFlips) + " ", 0), 0u) << lines.back();
}

// A file refused at once, at the start, or only once a block of lines has been written.
TEST(FrameLog, AFileThatCannotBeWrittenIsNamedOnceWithWhy) {
  // Past this size a write fails with EFBIG (SIGXFSZ ignored meanwhile): the header and the first
  // lines go in, a later block does not.
  constexpr rlim_t kCap = 4096;
  struct Case {
    const char* what;
    std::string path;
    bool capped;
    const char* why;
  };
  const fs::path dir = OutDir();
  const Case cases[] = {
      {"a folder that is not there", (dir / "nowhere" / "frames.log").string(), false, "No such file or directory"},
      {"a full disk", "/dev/full", false, "No space left on device"},
      {"a file that stops growing", (dir / "capped.log").string(), true, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*xfsz)(int) = SIG_DFL;
    if (c.capped) {
      rlimit capped = before;
      capped.rlim_cur = kCap;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
      xfsz = std::signal(SIGXFSZ, SIG_IGN);
    }
    const std::string said = RunLog(c.path);
    if (c.capped) {
      std::signal(SIGXFSZ, xfsz);
      setrlimit(RLIMIT_FSIZE, &before);
    }
    EXPECT_EQ(said, "MM2_FRAME_LOG: cannot write " + c.path + ": " + c.why + "\n");
    if (c.capped) {
      EXPECT_LE(fs::file_size(c.path), kCap);
      EXPECT_EQ(ReadText(c.path).rfind("# flip", 0), 0u);
    }
  }
}

}  // namespace

#endif
