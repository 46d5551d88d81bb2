// The runner's seeded bot: enough of a player to carry a soak run through every scene.
#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "sim.h"
#include "stage_kit/stage.h"

namespace sim {

namespace {
constexpr int kPressEvery = 8;  // shot let go for one frame in eight: a fresh press for the pages
}  // namespace

Bot::Bot(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

uint32_t Bot::Next() {
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(state_ >> 33);
}

void Bot::Drive(int frame, bool inStage) {
  int pad = frame % kPressEvery == 0 ? 0 : kPadShot;
  bool answerYes = false;
  if (inStage) {
    if (horizontalLeft_ <= 0) {
      horizontal_ = static_cast<int>(Next() % 3) - 1;
      horizontalLeft_ = 8 + static_cast<int>(Next() % 33);
    }
    if (verticalLeft_ <= 0) {
      static constexpr int kVertical[4] = {-1, 0, 0, 1};
      vertical_ = kVertical[Next() % 4];
      verticalLeft_ = 8 + static_cast<int>(Next() % 25);
    }
    --horizontalLeft_;
    --verticalLeft_;
    // Stay in the lower part of the window, clear of the edges (and of a parked boss).
    if (playerX < 24) horizontal_ = 1;
    if (playerX > 330) horizontal_ = -1;
    if (playerY < 300) vertical_ = 1;
    if (playerY > 410 && vertical_ == 1) vertical_ = 0;
    if (horizontal_ < 0) pad |= kPadLeft;
    if (horizontal_ > 0) pad |= kPadRight;
    if (vertical_ < 0) pad |= kPadUp;
    if (vertical_ > 0) pad |= kPadDown;
    answerYes = energy <= 0 && gameOverTimer <= 0;
  }
  harness::SetPad(pad);
  harness::SetKey(kKeyY, answerYes);
}

}  // namespace sim
