// 16-bit PCM WAV output and the level helpers shared by the effects and music builders.
#pragma once

#include <string>
#include <vector>

namespace assets {

constexpr int kSampleRate = 44100;

// Interleaved float samples (-1..1) with `channels` channels.
struct Audio {
  int channels = 2;
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / channels; }
};

double PeakOf(const Audio& a);
// Scales so the highest peak sits at peakDb (dBFS).
void NormalizePeak(Audio& a, double peakDb);
// Rounds to 16 bits without dither (dither would need noise, and noise would need a seed).
bool WriteWav(const std::string& path, const Audio& a);

}  // namespace assets
