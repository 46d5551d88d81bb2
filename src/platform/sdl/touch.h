// Touch as a pad: any finger down holds the shot (so a tap is a press of Z), and the first finger
// down steers like a stick, by where it is now against where it went down. Distances are in the
// game's pixels. A finger lifted in the same round of events as it went down still counts as down
// until the next round, so no tap is lost between two looks at the pad.
#pragma once

#include <cstdint>

namespace touch {

// A finger must be this far from its centre to lean the stick that way; a finger dragged further
// than the reach pulls the centre along, so turning back steers the other way at once.
constexpr float kDeadZone = 6.0f;
constexpr float kReach = 20.0f;
constexpr int kMostFingers = 10;

class Stick {
 public:
  void Down(int64_t finger, float x, float y);
  void Move(int64_t finger, float x, float y);
  void Up(int64_t finger);
  // Called before each round of events: lets go of fingers lifted in the previous round.
  void BeginRound();
  void ReleaseAll();
  // Pad bits: directions of the steering finger, and the shot while any finger is down.
  int Bits() const;

 private:
  struct Finger {
    int64_t id = 0;
    bool down = false;
    bool downThisRound = false;
    bool liftAtNextRound = false;
  };
  Finger* Find(int64_t finger);

  Finger fingers_[kMostFingers];
  bool steering_ = false;
  int64_t steerer_ = 0;
  float centreX_ = 0, centreY_ = 0, x_ = 0, y_ = 0;
};

}  // namespace touch
