// The soft limiter on the game's final mix. The mixer adds every sound at half level, so sums that
// would pass full scale still fit in 16 bits; the limiter doubles the mix back to the level the
// sounds were made at and turns its gain down smoothly, a moment ahead, wherever that would come
// above the ceiling, then lets it recover. Quiet passages come out exactly as made, only a
// fraction of a millisecond later.
#pragma once

#include <cstdint>

namespace sound {

class Limiter {
 public:
  static constexpr int kLookahead = 64;  // sample frames (1.5 ms at 44.1 kHz): the output's delay
  static constexpr double kGain = 2.0;
  // -1.2 dBFS, so the loudest sample stays at or below -1 dBFS after rounding.
  static constexpr double kCeiling = 32768.0 * 0.870963590;
  static constexpr double kReleaseMs = 100.0;

  explicit Limiter(int sampleRate);
  // Back to silence and full gain.
  void Reset();
  // Limits interleaved stereo 16-bit samples in place, kLookahead frames late; the state carries
  // over from one call to the next.
  void Process(int16_t* stereo, int frames);

 private:
  double release_;                   // share of the way back to full gain per frame
  double needed_[kLookahead + 1];    // the gain each of the last frames needed
  double held_[kLookahead];          // those needs, with the slow recovery, over the last frames
  double heldSum_ = 0;
  double recovering_ = 1;
  double delayed_[kLookahead][2];    // the last frames, doubled, waiting to come out
  int at_ = 0;                       // frames seen, modulo the rings
  int needAt_ = 0;
};

}  // namespace sound
