// Touch as a pad: the shot held while a finger is down, the first finger steering like a stick.
#include "platform/sdl/touch.h"

#include <cmath>

#include "platform/platform.h"

namespace touch {

// Only slots still in use (held down, or a tap waiting for the next round) can match. A freed slot
// keeps its old id, so without the flag test a lifted finger's id would find a dead slot.
Stick::Finger* Stick::Find(int64_t finger) {
  for (Finger& f : fingers_) {
    if ((f.down || f.liftAtNextRound) && f.id == finger) return &f;
  }
  return nullptr;
}

void Stick::Down(int64_t finger, float x, float y) {
  Finger* f = Find(finger);
  if (f == nullptr) {
    // A new id takes the first slot that is neither down nor waiting to lift; an id already held,
    // such as a pending tap, reuses its own slot.
    for (Finger& free : fingers_) {
      if (!free.down && !free.liftAtNextRound) {
        f = &free;
        break;
      }
    }
  }
  if (f == nullptr) return;  // more fingers than anyone has: the extra one does nothing
  *f = Finger{finger, true, true, false};
  // Only a finger that goes down while none steers takes the stick. Centre and position both start
  // at the touch, so the stick starts upright.
  if (!steering_) {
    steering_ = true;
    steerer_ = finger;
    centreX_ = x_ = x;
    centreY_ = y_ = y;
  }
}

void Stick::Move(int64_t finger, float x, float y) {
  if (!steering_ || finger != steerer_) return;
  x_ = x;
  y_ = y;
  const float dx = x_ - centreX_, dy = y_ - centreY_;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // A drag past the reach pulls the centre behind the finger. Centre (0,0) and finger at (30,0)
  // give distance 30, so the centre moves to (10,0) and dx stays 20.
  if (distance > kReach) {
    centreX_ = x_ - dx * kReach / distance;
    centreY_ = y_ - dy * kReach / distance;
  }
}

void Stick::Up(int64_t finger) {
  Finger* f = Find(finger);
  if (f == nullptr) return;
  // A finger lifted in the round it went down is let go only by the next BeginRound.
  if (f->downThisRound) {
    f->liftAtNextRound = true;  // a tap: down until the next round
  } else {
    f->down = false;
  }
  // Putting the position back on the centre leaves no lean behind when the steerer lifts.
  if (steering_ && finger == steerer_) {
    steering_ = false;
    x_ = centreX_;
    y_ = centreY_;
  }
}

void Stick::BeginRound() {
  for (Finger& f : fingers_) {
    if (f.liftAtNextRound) f.down = false;
    f.liftAtNextRound = false;
    f.downThisRound = false;
  }
}

void Stick::ReleaseAll() {
  for (Finger& f : fingers_) f = Finger{};
  steering_ = false;
}

int Stick::Bits() const {
  int bits = 0;
  for (const Finger& f : fingers_) {
    if (f.down) bits |= kPadShot;
  }
  // The dead-zone tests are strict and y grows downward: dx 7 leans right, dx 6 does nothing.
  if (steering_) {
    const float dx = x_ - centreX_, dy = y_ - centreY_;
    if (dy > kDeadZone) bits |= kPadDown;
    if (dx < -kDeadZone) bits |= kPadLeft;
    if (dx > kDeadZone) bits |= kPadRight;
    if (dy < -kDeadZone) bits |= kPadUp;
  }
  return bits;
}

}  // namespace touch
