// Test support: runs the headless runner as the program it is, from the build folder (where DATA/
// and MUSIC/ are), and reads what it wrote. Header-only: it needs GoogleTest for the test's name.
#pragma once

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace simtest {

namespace fs = std::filesystem;

// What differs between the two systems: the runner's file name, how the command shell is told to
// run it in the build folder, and what std::system's answer means.
#ifdef _WIN32
constexpr char kSimFile[] = "morutemorute2-sim.exe";
inline std::string InBuildFolder(const std::string& command) {
  return "cd /d \"" + std::string(MM2_BUILD_DIR) + "\" && " + command;  // cmd.exe
}
inline int ExitCode(int status) { return status; }
#else
constexpr char kSimFile[] = "morutemorute2-sim";
inline std::string InBuildFolder(const std::string& command) {
  return "cd \"" + std::string(MM2_BUILD_DIR) + "\" && ./" + command;
}
inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
#endif

inline std::string SimPath() { return std::string(MM2_BUILD_DIR) + "/" + kSimFile; }

// A folder of the current test's own under the build folder.
inline fs::path OutDir() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(MM2_BUILD_DIR) / "sim_test_out" / info->test_suite_name() / info->name();
  fs::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct SimRun {
  int exitCode = -1000;  // 128 + the signal when the runner was killed by one
  std::string out, err;
  std::string LastLine() const {
    auto lines = Lines(out);
    return lines.empty() ? std::string() : lines.back();
  }
};

// Runs the runner with args; tag names the files its output goes to, so runs of one test can
// be told apart.
inline SimRun RunSim(const std::string& args, const std::string& tag = "run") {
  SimRun r;
  if (!fs::exists(SimPath())) {
    ADD_FAILURE() << "build the runner first: " << SimPath();
    return r;
  }
  const fs::path out = OutDir() / (tag + ".out"), err = OutDir() / (tag + ".err");
  const std::string cmd =
      InBuildFolder(std::string(kSimFile) + " " + args + " >\"" + out.string() + "\" 2>\"" + err.string() + "\"");
  r.exitCode = ExitCode(std::system(cmd.c_str()));
  // What the runner prints is text: read as text, a line ends in "\n" on every system.
  r.out = ReadText(out);
  r.err = ReadText(err);
  return r;
}

}  // namespace simtest
