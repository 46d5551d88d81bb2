// The limiter on the final mix: quiet sound comes out as made (doubled back from the half-level
// mix, a fixed delay late); loud sound never passes the ceiling, and the gain comes back after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "platform/common/limiter.h"

namespace {

using sound::Limiter;
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979;

// Stereo frames of a sine at the given peak (in half-level mix samples), left and right alike.
std::vector<int16_t> Sine(int frames, double peak, double hz = 440.0) {
  std::vector<int16_t> v(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    v[2 * i] = v[2 * i + 1] = static_cast<int16_t>(std::lround(peak * std::sin(2 * kPi * hz * i / kRate)));
  }
  return v;
}

std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Limiter, QuietSoundComesOutDoubledAndDelayedExactly) {
  Limiter limiter(kRate);
  const std::vector<int16_t> in = Sine(4000, 14000.0);  // 28000 doubled: under the ceiling
  std::vector<int16_t> out = in;
  limiter.Process(out.data(), 4000);
  for (int i = 0; i < 4000; ++i) {
    const int want = i < Limiter::kLookahead ? 0 : 2 * in[2 * (i - Limiter::kLookahead)];
    ASSERT_EQ(out[2 * i], want) << "frame " << i;
    ASSERT_EQ(out[2 * i + 1], want) << "frame " << i;
  }
}

TEST(Limiter, LoudSoundStaysUnderTheCeilingAndTheGainComesBack) {
  Limiter limiter(kRate);
  // Quiet, then a burst that doubled would be four times full scale (and a sample at the rail),
  // then quiet again for a second.
  std::vector<int16_t> in = Concat(Concat(Sine(2000, 8000.0), Sine(3000, 32767.0, 97.0)), Sine(kRate, 8000.0));
  in[2 * 2500] = -32768;
  const int frames = static_cast<int>(in.size() / 2);
  std::vector<int16_t> out = in;
  limiter.Process(out.data(), frames);
  int loudest = 0;
  for (int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_LE(loudest, static_cast<int>(std::ceil(Limiter::kCeiling)));
  EXPECT_GT(loudest, static_cast<int>(Limiter::kCeiling * 0.98));  // limited, not muted
  // Half a second after the burst the quiet sine is back at its own level, to within a step.
  for (int i = frames - 4000; i < frames; ++i) {
    ASSERT_NEAR(out[2 * i], 2 * in[2 * (i - Limiter::kLookahead)], 1) << "frame " << i;
  }
}

TEST(Limiter, TheStateCarriesAcrossCallsOfAnySize) {
  const std::vector<int16_t> in = Concat(Sine(3000, 30000.0, 211.0), Sine(5000, 6000.0));
  const int frames = static_cast<int>(in.size() / 2);
  Limiter whole(kRate), pieces(kRate);
  std::vector<int16_t> a = in, b = in;
  whole.Process(a.data(), frames);
  for (int at = 0, step = 1; at < frames; at += step, step = step * 3 % 1031 + 1) {
    pieces.Process(b.data() + 2 * at, std::min(step, frames - at));
  }
  EXPECT_TRUE(a == b);
  // Reset forgets the past: the same input again gives the same output.
  whole.Reset();
  std::vector<int16_t> c = in;
  whole.Process(c.data(), frames);
  EXPECT_TRUE(a == c);
}

// The limiter as it first was, sample by sample with nothing skipped: the smallest need found by
// looking at every frame of the window, std::round for the output. The limiter must give exactly
// its samples.
class PlainLimiter {
 public:
  explicit PlainLimiter(int rate) : release_(1.0 - std::exp(-1000.0 / (Limiter::kReleaseMs * rate))) {
    std::fill(std::begin(needed_), std::end(needed_), 1.0);
    std::fill(std::begin(held_), std::end(held_), 1.0);
  }
  void Process(int16_t* s, int frames) {
    constexpr int kLook = Limiter::kLookahead;
    for (int i = 0; i < frames; ++i, s += 2) {
      const double left = s[0] * Limiter::kGain, right = s[1] * Limiter::kGain;
      const double peak = std::max(std::fabs(left), std::fabs(right));
      needed_[needAt_] = peak > Limiter::kCeiling ? Limiter::kCeiling / peak : 1.0;
      needAt_ = (needAt_ + 1) % (kLook + 1);
      const double need = *std::min_element(std::begin(needed_), std::end(needed_));
      recovering_ = std::min(need, recovering_ + (1.0 - recovering_) * release_);
      heldSum_ += recovering_ - held_[at_];
      held_[at_] = recovering_;
      const double gain = std::min(1.0, heldSum_ / kLook);
      for (int c = 0; c < 2; ++c) {
        s[c] = static_cast<int16_t>(std::clamp(std::round(delayed_[at_][c] * gain), -32768.0, 32767.0));
      }
      delayed_[at_][0] = left;
      delayed_[at_][1] = right;
      at_ = (at_ + 1) % kLook;
    }
  }

 private:
  double release_;
  double needed_[Limiter::kLookahead + 1];
  double held_[Limiter::kLookahead];
  double heldSum_ = Limiter::kLookahead;
  double recovering_ = 1.0;
  double delayed_[Limiter::kLookahead][2] = {};
  int at_ = 0, needAt_ = 0;
};

// Silence between sounds, loud bursts that turn the gain down (a silence straight after one, while
// the gain recovers, and one long enough for it to stop), quiet noise, both rails, one channel
// alone, and silence shorter and longer than the look-ahead.
std::vector<int16_t> MixedSignal() {
  std::mt19937 random(7);
  std::vector<int16_t> v;
  auto noise = [&](int frames, int peak, bool leftOnly) {
    std::uniform_int_distribution<int> d(-peak, peak);
    for (int i = 0; i < frames; ++i) {
      v.push_back(static_cast<int16_t>(d(random)));
      v.push_back(leftOnly ? 0 : static_cast<int16_t>(d(random)));
    }
  };
  auto silence = [&](int frames) { v.insert(v.end(), 2 * static_cast<size_t>(frames), 0); };
  silence(300);
  v = Concat(v, Sine(5000, 9000.0));
  silence(40);
  v = Concat(v, Sine(3000, 32767.0, 97.0));
  silence(2 * kRate / 10);  // the gain recovers in silence
  noise(4000, 32767, false);
  v.push_back(-32768);
  v.push_back(32767);
  silence(Limiter::kLookahead);
  silence(4 * kRate);  // long enough for the gain to stop moving
  noise(20, 200, true);
  silence(Limiter::kLookahead + 1);
  noise(3000, 30000, true);
  silence(kRate);
  noise(1, 1, false);
  silence(5);
  v = Concat(v, Sine(kRate / 2, 16000.0, 1500.0));
  silence(1000);
  return v;
}

TEST(Limiter, GivesExactlyThePlainLimitersSamplesInPiecesOfAnySize) {
  const std::vector<int16_t> in = MixedSignal();
  const int frames = static_cast<int>(in.size() / 2);
  std::vector<int16_t> want = in;
  PlainLimiter(kRate).Process(want.data(), frames);
  for (int first : {1, 1024, 4093}) {
    Limiter limiter(kRate);
    std::vector<int16_t> got = in;
    for (int at = 0, step = first; at < frames; at += step, step = step * 7 % 1999 + 1) {
      limiter.Process(got.data() + 2 * at, std::min(step, frames - at));
    }
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(got[2 * i] == want[2 * i] && got[2 * i + 1] == want[2 * i + 1])
          << "frame " << i << " (first piece " << first << "): " << got[2 * i] << "," << got[2 * i + 1]
          << " where the plain limiter gives " << want[2 * i] << "," << want[2 * i + 1];
    }
  }
}

}  // namespace
