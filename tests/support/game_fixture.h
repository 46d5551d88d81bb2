// Test support: the fixture most game tests use, on top of game_reset.h.
#pragma once

#include <gtest/gtest.h>

#include "support/game_reset.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { harness::SetFrameHook(nullptr); }
};

// The game frees everything with PlatformEnd before it exits; a test program does the same after
// its last test, so the leak checker of the sanitizer build reports only what was really lost.
class PlatformEndsWithTheProgram : public ::testing::Environment {
 public:
  void TearDown() override { PlatformEnd(); }
};
inline ::testing::Environment* const kPlatformEndsWithTheProgram =
    ::testing::AddGlobalTestEnvironment(new PlatformEndsWithTheProgram);
