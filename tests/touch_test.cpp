// Touch as a pad: the shot while a finger is down (a tap is a press of Z, however short), the first
// finger steering like a stick from where it went down, and the centre following a long drag.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sdl/touch.h"

namespace {

constexpr int kDirections = kPadDown | kPadLeft | kPadRight | kPadUp;

TEST(TouchTest, AFingerDownIsTheShotAndATapIsNotLost) {
  touch::Stick stick;
  EXPECT_EQ(stick.Bits(), 0);
  stick.Down(7, 100, 100);
  EXPECT_EQ(stick.Bits(), kPadShot);
  stick.BeginRound();
  EXPECT_EQ(stick.Bits(), kPadShot);  // held across rounds
  stick.Up(7);
  EXPECT_EQ(stick.Bits(), 0);

  // Down and up within one round of events: seen as down until the next round.
  stick.BeginRound();
  stick.Down(8, 50, 50);
  stick.Up(8);
  EXPECT_EQ(stick.Bits(), kPadShot);
  stick.BeginRound();
  EXPECT_EQ(stick.Bits(), 0);

  // A second finger keeps the shot when the first lifts.
  stick.Down(1, 10, 10);
  stick.Down(2, 200, 200);
  stick.BeginRound();
  stick.Up(1);
  EXPECT_EQ(stick.Bits(), kPadShot);
  stick.ReleaseAll();
  EXPECT_EQ(stick.Bits(), 0);
}

TEST(TouchTest, TheFirstFingerSteersFromWhereItWentDown) {
  struct Case {
    float dx, dy;
    int bits;
  };
  const Case cases[] = {
      {0, 0, 0},
      {touch::kDeadZone, -touch::kDeadZone, 0},  // within the dead zone
      {touch::kDeadZone + 1, 0, kPadRight},
      {-touch::kDeadZone - 1, 0, kPadLeft},
      {0, touch::kDeadZone + 1, kPadDown},
      {0, -40, kPadUp},
      {12, 12, kPadRight | kPadDown},
      {-12, -12, kPadLeft | kPadUp},
  };
  for (const Case& c : cases) {
    touch::Stick stick;
    stick.Down(3, 150, 300);  // anywhere: only the way it moves counts
    stick.Move(3, 150 + c.dx, 300 + c.dy);
    EXPECT_EQ(stick.Bits() & kDirections, c.bits) << c.dx << ", " << c.dy;
    // A second finger neither steers nor stops the first from steering.
    stick.Down(4, 0, 0);
    stick.Move(4, 100, 100);
    EXPECT_EQ(stick.Bits() & kDirections, c.bits) << c.dx << ", " << c.dy;
  }
}

TEST(TouchTest, ALongDragPullsTheCentreSoTurningBackSteersAtOnce) {
  touch::Stick stick;
  stick.Down(1, 100, 100);
  stick.Move(1, 300, 100);  // far to the right
  EXPECT_EQ(stick.Bits() & kDirections, kPadRight);
  stick.Move(1, 300 - touch::kReach, 100);  // back by the reach: at the centre again
  EXPECT_EQ(stick.Bits() & kDirections, 0);
  stick.Move(1, 300 - touch::kReach - touch::kDeadZone - 1, 100);
  EXPECT_EQ(stick.Bits() & kDirections, kPadLeft);
  // Lifting the steering finger centres the stick; the next finger down steers.
  stick.Up(1);
  EXPECT_EQ(stick.Bits() & kDirections, 0);
  stick.BeginRound();
  stick.Down(2, 0, 0);
  stick.Move(2, 0, 30);
  EXPECT_EQ(stick.Bits(), kPadDown | kPadShot);
}

}  // namespace
