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

// The loudest half-level sample that, doubled, stays at or under the ceiling.
constexpr int kLoudestQuiet = static_cast<int>(Limiter::kCeiling / Limiter::kGain);
static_assert(2 * kLoudestQuiet <= Limiter::kCeiling && 2 * (kLoudestQuiet + 1) > Limiter::kCeiling);
// A gain this near full changes no doubled sample (at most 2^17 from zero) by half a step, so each
// rounds back to itself. The recovery comes to within 2^-40 or so of full and stops there.
constexpr double kAsGoodAsFull = 1.0 - 1.0 / (1 << 20);
static_assert((Limiter::kLookahead & (Limiter::kLookahead - 1)) == 0, "the delay line wraps by a mask");

}  // namespace

int Limiter::PassQuiet(int16_t* stereo, int first, int frames) {
  // How far the quiet frames go: looked at eight frames at a time, with no branch per sample.
  constexpr int kBlock = 8;
  int end = first;
  while (end + kBlock <= frames) {
    const int16_t* s = stereo + 2 * end;
    bool loud = false;
    for (int k = 0; k < 2 * kBlock; ++k) loud |= std::abs(s[k]) > kLoudestQuiet;
    if (loud) break;
    end += kBlock;
  }
  while (end < frames && std::abs(stereo[2 * end]) <= kLoudestQuiet && std::abs(stereo[2 * end + 1]) <= kLoudestQuiet) {
    ++end;
  }
  // They go into the delay line in place of the frames that come out, in runs that do not wrap.
  for (int i = first; i < end;) {
    const int run = std::min(end - i, kLookahead - at_);
    double* out = delayed_ + 2 * at_;
    int16_t* s = stereo + 2 * i;
    for (int k = 0; k < 2 * run; ++k) {
      const auto waiting = static_cast<int16_t>(out[k]);  // a whole number
      out[k] = s[k] * kGain;
      s[k] = waiting;
    }
    i += run;
    at_ = (at_ + run) & (kLookahead - 1);
  }
  frame_ += static_cast<uint64_t>(end - first);
  return end;
}

Limiter::Limiter(int sampleRate) : release_(1.0 - std::exp(-1000.0 / (kReleaseMs * sampleRate))) { Reset(); }

void Limiter::Reset() {
  needFront_ = needCount_ = 0;
  frame_ = 0;
  std::fill(std::begin(held_), std::end(held_), 1.0);
  heldSum_ = kLookahead;
  recovering_ = 1.0;
  std::fill(std::begin(delayed_), std::end(delayed_), 0.0);
  at_ = 0;
  steady_ = 0;
  gain_ = 1.0;
}

void Limiter::Process(int16_t* stereo, int frames) {
  constexpr unsigned kMask = kNeedRing - 1;
  for (int i = 0; i < frames; ++i, ++frame_) {
    if (steady_ > kLookahead && gain_ >= kAsGoodAsFull) {
      i = PassQuiet(stereo, i, frames);
      if (i == frames) break;
    }
    int16_t* s = stereo + 2 * i;
    const double left = s[0] * kGain, right = s[1] * kGain;
    const double peak = std::max(std::fabs(left), std::fabs(right));
    double* out = delayed_ + 2 * at_;
    if (peak <= kCeiling && steady_ > kLookahead) {
      // Every need in the window is 1 and the gain stays as it is: the frame is only delayed, at
      // that gain. Its need of 1 undercuts none kept.
      s[0] = RoundToSample(out[0] * gain_);
      s[1] = RoundToSample(out[1] * gain_);
      out[0] = left;
      out[1] = right;
      at_ = (at_ + 1) % kLookahead;
      continue;
    }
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
    gain_ = std::min(1.0, heldSum_ / kLookahead);

    for (int c = 0; c < 2; ++c) s[c] = RoundToSample(out[c] * gain_);
    out[0] = left;
    out[1] = right;
    at_ = (at_ + 1) % kLookahead;
    // Steady: a frame that needed no limiting and left the gain where it was. After
    // kLookahead + 1 of them the window holds only needs of 1, and the gain stays put under them
    // (back at 1, or as near to it as the recovery's steps can still add), as do the held gains.
    steady_ = needed == 1.0 && recovering_ == before ? std::min(steady_ + 1, kLookahead + 1) : 0;
  }
}

}  // namespace sound
