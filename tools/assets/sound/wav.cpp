// WAV writing and levels.
#include "sound/wav.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace assets {

double PeakOf(const Audio& a) {
  double peak = 0;
  for (float s : a.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

// Silence (a peak of 0) is left untouched; otherwise, for example, peakDb -1 gives a target of
// about 0.891, so a peak of 0.5 is scaled by about 1.78.
void NormalizePeak(Audio& a, double peakDb) {
  const double peak = PeakOf(a);
  if (peak <= 0) return;
  const double gain = std::pow(10.0, peakDb / 20.0) / peak;
  for (float& s : a.samples) s = static_cast<float>(s * gain);
}

// Writes little-endian, low byte first, as the WAV header expects.
static void Put16(std::FILE* f, uint16_t v) {
  std::fputc(v & 255, f);
  std::fputc(v >> 8, f);
}
static void Put32(std::FILE* f, uint32_t v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

bool WriteWav(const std::string& path, const Audio& a) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(a.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
  // sample data.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, static_cast<uint16_t>(a.channels));
  Put32(f, kSampleRate);
  // The byte rate, for example 44100 × 2 channels × 2 bytes = 176400 per second.
  Put32(f, kSampleRate * a.channels * 2);
  Put16(f, static_cast<uint16_t>(a.channels * 2));
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  for (float s : a.samples) {
    // Clamped to -1..1 and scaled by 32767, so -1 becomes -32767, not -32768.
    const long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return std::fclose(f) == 0;
}

}  // namespace assets
