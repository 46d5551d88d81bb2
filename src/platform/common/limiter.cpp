// The final mix's limiter: the gain for each frame is the smallest any frame of the look-ahead
// window needs, recovering slowly, averaged over the window so it glides down before a peak
// arrives. Every frame of that average needed no more than the frame going out, so nothing passes
// the ceiling.
#include "platform/common/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace sound {

Limiter::Limiter(int sampleRate) : release_(1.0 - std::exp(-1000.0 / (kReleaseMs * sampleRate))) { Reset(); }

void Limiter::Reset() {
  std::fill(std::begin(needed_), std::end(needed_), 1.0);
  std::fill(std::begin(held_), std::end(held_), 1.0);
  heldSum_ = kLookahead;
  recovering_ = 1.0;
  for (auto& frame : delayed_) frame[0] = frame[1] = 0.0;
  at_ = 0;
  needAt_ = 0;
}

void Limiter::Process(int16_t* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    int16_t* s = stereo + 2 * i;
    const double left = s[0] * kGain, right = s[1] * kGain;
    const double peak = std::max(std::fabs(left), std::fabs(right));
    needed_[needAt_] = peak > kCeiling ? kCeiling / peak : 1.0;
    needAt_ = (needAt_ + 1) % (kLookahead + 1);
    const double need = *std::min_element(std::begin(needed_), std::end(needed_));

    recovering_ = std::min(need, recovering_ + (1.0 - recovering_) * release_);
    heldSum_ += recovering_ - held_[at_];
    held_[at_] = recovering_;
    const double gain = std::min(1.0, heldSum_ / kLookahead);

    double* out = delayed_[at_];
    for (int c = 0; c < 2; ++c) {
      const double v = std::clamp(std::round(out[c] * gain), -32768.0, 32767.0);
      s[c] = static_cast<int16_t>(v);
    }
    out[0] = left;
    out[1] = right;
    at_ = (at_ + 1) % kLookahead;
  }
}

}  // namespace sound
