// The limiter on the final mix: quiet sound comes out as made (doubled back from the half-level
// mix, a fixed delay late); loud sound never passes the ceiling, and the gain comes back after.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

}  // namespace
