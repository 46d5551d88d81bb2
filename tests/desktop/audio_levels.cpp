// audio_levels: levels of a recording of the game's sound as SDL's disk audio driver writes it
// (raw signed 16-bit little-endian stereo at 44.1 kHz): sample frames at full scale, the peak and
// the loudness (RMS) of the whole and of chosen stretches, and the stretches of digital silence.
//   audio_levels FILE.raw [--rms FROM:TO]... [--silences]     (seconds)
// --silences prints `silence FROM TO` for each run of zero samples of half a second or more.
// The last line is `clipped N peak -X.X dBFS`.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 44100;

double Db(double level) { return level > 0 ? 20.0 * std::log10(level) : -999.0; }

struct Range {
  double from, to;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: audio_levels FILE.raw [--rms FROM:TO]... [--silences]\n");
    return 2;
  }
  std::vector<Range> ranges;
  bool silences = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--silences") {
      silences = true;
      continue;
    }
    Range r{};
    if (std::string_view(argv[i]) != "--rms" || i + 1 >= argc || std::sscanf(argv[++i], "%lf:%lf", &r.from, &r.to) != 2) {
      std::fprintf(stderr, "audio_levels: bad option %s\n", argv[i]);
      return 2;
    }
    ranges.push_back(r);
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "audio_levels: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<int16_t> samples;
  int16_t block[8192];
  size_t n;
  while ((n = std::fread(block, sizeof block[0], sizeof block / sizeof block[0], f)) > 0) {
    for (size_t i = 0; i < n; ++i) {
      const auto* b = reinterpret_cast<const uint8_t*>(&block[i]);
      samples.push_back(static_cast<int16_t>(b[0] | b[1] << 8));
    }
  }
  std::fclose(f);
  const size_t frames = samples.size() / 2;

  long long clipped = 0;
  int peak = 0;
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    const int l = samples[2 * i], r = samples[2 * i + 1];
    if (l >= 32767 || l <= -32768 || r >= 32767 || r <= -32768) ++clipped;
    peak = std::max({peak, std::abs(l), std::abs(r)});
    sum += static_cast<double>(l) * l + static_cast<double>(r) * r;
  }
  auto rmsDb = [](double squares, size_t count) { return count ? Db(std::sqrt(squares / count) / 32768.0) : -999.0; };
  std::printf("length %.1f s, RMS %.1f dBFS\n", static_cast<double>(frames) / kRate, rmsDb(sum, 2 * frames));
  for (const Range& r : ranges) {
    const size_t a = std::min(frames, static_cast<size_t>(r.from * kRate));
    const size_t b = std::min(frames, static_cast<size_t>(r.to * kRate));
    double squares = 0;
    for (size_t i = 2 * a; i < 2 * b; ++i) squares += static_cast<double>(samples[i]) * samples[i];
    std::printf("RMS %g-%g s: %.1f dBFS\n", r.from, r.to, rmsDb(squares, b > a ? 2 * (b - a) : 0));
  }
  if (silences) {
    size_t from = 0;
    for (size_t i = 0; i <= frames; ++i) {
      if (i < frames && samples[2 * i] == 0 && samples[2 * i + 1] == 0) continue;
      if (i - from >= kRate / 2) std::printf("silence %.2f %.2f\n", static_cast<double>(from) / kRate, static_cast<double>(i) / kRate);
      from = i + 1;
    }
  }
  std::printf("clipped %lld peak %.1f dBFS\n", clipped, Db(peak / 32768.0));
  return 0;
}
