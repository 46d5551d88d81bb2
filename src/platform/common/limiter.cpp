// The final mix's limiter: the gain for each frame is the smallest any frame of the look-ahead
// window needs, recovering slowly, averaged over the window so it glides down before a peak
// arrives. Every frame of that average needed no more than the frame going out, so nothing passes
// the ceiling.
#include "platform/common/limiter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sound {
namespace {

// x rounded to the nearest whole number, halves away from zero (as std::round does), and held to
// 16 bits. |x| stays below 2^17 here, so the whole part and the rest are exact.
int16_t RoundToSample(double x) {
  long long whole = static_cast<long long>(x);  // towards zero
  const double rest = x - static_cast<double>(whole);
  if (rest >= 0.5) {
    ++whole;
  } else if (rest <= -0.5) {
    --whole;
  }
  return static_cast<int16_t>(std::clamp(whole, -32768LL, 32767LL));
}

}  // namespace

Limiter::Limiter(int sampleRate) : release_(1.0 - std::exp(-1000.0 / (kReleaseMs * sampleRate))) { Reset(); }

void Limiter::Reset() {
  needFront_ = needCount_ = 0;
  frame_ = 0;
  std::fill(std::begin(held_), std::end(held_), 1.0);
  heldSum_ = kLookahead;
  recovering_ = 1.0;
  for (auto& frame : delayed_) frame[0] = frame[1] = 0.0;
  at_ = 0;
  restful_ = 0;
}

void Limiter::Process(int16_t* stereo, int frames) {
  constexpr unsigned kMask = kNeedRing - 1;
  for (int i = 0; i < frames; ++i, ++frame_) {
    int16_t* s = stereo + 2 * i;
    const bool silent = s[0] == 0 && s[1] == 0;
    if (silent && restful_ > kLookahead) {
      // Every need in the window is 1, every held gain the one the recovery stays at, and every
      // waiting frame 0: the frame comes out 0 and leaves all of that as it was. Its need of 1
      // undercuts none kept.
      at_ = (at_ + 1) % kLookahead;
      continue;
    }
    const double left = s[0] * kGain, right = s[1] * kGain;
    const double peak = std::max(std::fabs(left), std::fabs(right));
    const double needed = peak > kCeiling ? kCeiling / peak : 1.0;
    // The smallest need of this frame and the kLookahead before it (frames from before the first
    // needed 1, which no need exceeds).
    while (needCount_ > 0 && needFrame_[needFront_] + kLookahead < frame_) {
      needFront_ = (needFront_ + 1) & kMask;
      --needCount_;
    }
    while (needCount_ > 0 && needValue_[(needFront_ + needCount_ - 1) & kMask] >= needed) --needCount_;
    const unsigned back = (needFront_ + needCount_) & kMask;
    needValue_[back] = needed;
    needFrame_[back] = frame_;
    ++needCount_;
    const double need = needValue_[needFront_];

    const double before = recovering_;
    recovering_ = std::min(need, recovering_ + (1.0 - recovering_) * release_);
    heldSum_ += recovering_ - held_[at_];
    held_[at_] = recovering_;
    const double gain = std::min(1.0, heldSum_ / kLookahead);

    double* out = delayed_[at_];
    for (int c = 0; c < 2; ++c) s[c] = RoundToSample(out[c] * gain);
    out[0] = left;
    out[1] = right;
    at_ = (at_ + 1) % kLookahead;
    // At rest: a silent frame that left the gain where it was. After kLookahead + 1 of them the
    // window holds only silence, whose need is 1, and the gain stays put under it (back at 1, or
    // as near to it as the recovery's steps can still add).
    restful_ = silent && recovering_ == before ? std::min(restful_ + 1, kLookahead + 1) : 0;
  }
}

}  // namespace sound
