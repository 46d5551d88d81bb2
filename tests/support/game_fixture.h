// Test support: the fixture most game tests use, on top of game_reset.h.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/common/game_files.h"
#include "support/game_reset.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { harness::SetFrameHook(nullptr); }
};

// A test's own folder, with DATA/ and MUSIC/ in it, under the build folder's `group`: the
// working directory for the test, removed afterwards (CTest runs the cases side by side).
class InOwnFolder : public GameTest {
 protected:
  explicit InOwnFolder(const char* group) : group_(group) {}
  void SetUp() override {
    GameTest::SetUp();
    saved_ = std::filesystem::current_path();
    dir_ = std::filesystem::path(MM2_BUILD_DIR) / group_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "DATA");
    std::filesystem::create_directories(dir_ / "MUSIC");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    game_files::SetGameFolder("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    GameTest::TearDown();
  }
  std::string group_;
  std::filesystem::path saved_, dir_;
};

// The game frees everything with PlatformEnd before it exits; a test program does the same after
// its last test, so the leak checker of the sanitizer build reports only what was really lost.
class PlatformEndsWithTheProgram : public ::testing::Environment {
 public:
  void TearDown() override { PlatformEnd(); }
};
inline ::testing::Environment* const kPlatformEndsWithTheProgram =
    ::testing::AddGlobalTestEnvironment(new PlatformEndsWithTheProgram);
