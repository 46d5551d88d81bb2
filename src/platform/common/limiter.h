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
  // The gains the last kLookahead + 1 frames needed, as the smallest of them is wanted: only the
  // needs no later frame undercuts, oldest first (so each is smaller than the ones after it), with
  // the frame each came from. A ring of kNeedRing entries.
  static constexpr int kNeedRing = 128;
  static_assert(kNeedRing > kLookahead + 1, "the window's needs fit the ring");

  double release_;                   // share of the way back to full gain per frame
  double needValue_[kNeedRing];
  uint64_t needFrame_[kNeedRing];
  unsigned needFront_ = 0;           // where the oldest kept need is
  unsigned needCount_ = 0;
  uint64_t frame_ = 0;               // frames seen
  double held_[kLookahead];          // the needs, with the slow recovery, over the last frames
  double heldSum_ = 0;
  double recovering_ = 1;
  double delayed_[2 * kLookahead];   // the last frames, doubled, waiting to come out (stereo pairs)
  int at_ = 0;                       // frames seen, modulo the ring of the last frames
  double gain_ = 1;                  // the gain the last frame went out at
  // Frames in a row that needed no limiting and left the gain where it was. Past kLookahead of
  // them, a frame that needs no limiting changes nothing but the delay line: it is only delayed.
  int steady_ = 0;

  // Passes on the frames from `first` that come out exactly as they went in, doubled and delayed:
  // quiet ones while the gain is back at full. Gives the first frame that is not such a frame.
  int PassQuiet(int16_t* stereo, int first, int frames);
};

}  // namespace sound
