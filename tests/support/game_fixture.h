// Test support: the fixture most game tests use, on top of game_reset.h.
#pragma once

#include <gtest/gtest.h>

#include "support/game_reset.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { harness::SetFrameHook(nullptr); }
};
