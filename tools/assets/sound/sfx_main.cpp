// Effect builder: renders one effect description (assets/sfx/*.txt) to a mono 16-bit WAV.
//   mm2_sfx EFFECT.txt OUT.wav
// A description is a list of tones, each a simple oscillator with a pitch sweep and a decay:
//   length SECONDS            total length
//   peak DB                   level of the loudest sample (dBFS)
//   tone WAVE START DUR FROM TO GAIN SHAPE
// WAVE is sine, square, triangle, saw or noise (for noise FROM/TO are the low-pass cutoff);
// FROM/TO are Hz or note names (A4 = 440 Hz, C#5, Eb3); the pitch glides exponentially.
// SHAPE is exp (a fast fall, for hits), lin (a straight fall) or hold (steady, then a short release).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sound/wav.h"

using namespace assets;

namespace {

constexpr double kPi = 3.14159265358979;

struct Tone {
  std::string wave, shape;
  double start = 0, dur = 0, from = 0, to = 0, gain = 0;
};

// "440", "A4", "C#5", "Eb3" -> Hz.
bool ParsePitch(const std::string& s, double* hz) {
  if (s.empty()) return false;
  if (std::isdigit(static_cast<unsigned char>(s[0]))) {
    *hz = std::stod(s);
    return true;
  }
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') semi++, i++;
  else if (i < s.size() && s[i] == 'b') semi--, i++;
  if (i >= s.size()) return false;
  const int octave = std::stoi(s.substr(i));
  const int midi = (octave + 1) * 12 + semi;
  *hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s EFFECT.txt OUT.wav\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  double length = 0, peakDb = -1;
  std::vector<Tone> tones;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    line = line.substr(0, line.find(';'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    bool ok = true;
    if (word == "length") {
      ok = static_cast<bool>(words >> length);
    } else if (word == "peak") {
      ok = static_cast<bool>(words >> peakDb);
    } else if (word == "tone") {
      Tone t;
      std::string from, to;
      ok = (words >> t.wave >> t.start >> t.dur >> from >> to >> t.gain >> t.shape) && ParsePitch(from, &t.from) &&
           ParsePitch(to, &t.to) && t.dur > 0;
      tones.push_back(t);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "%s:%d: cannot read this line\n", argv[1], lineNo);
      return 1;
    }
  }
  Audio out;
  out.channels = 1;
  out.samples.assign(static_cast<size_t>(length * kSampleRate), 0.0f);
  uint32_t noiseState = 0x2545F491u;  // fixed: the same file gives the same sound
  for (const Tone& t : tones) {
    double phase = 0, lowpass = 0;
    const size_t first = static_cast<size_t>(t.start * kSampleRate);
    const size_t count = static_cast<size_t>(t.dur * kSampleRate);
    for (size_t i = 0; i < count && first + i < out.samples.size(); ++i) {
      const double u = static_cast<double>(i) / count;  // 0..1 through the tone
      const double hz = t.from * std::pow(t.to / t.from, u);
      double v = 0;
      if (t.wave == "noise") {
        noiseState = noiseState * 1664525u + 1013904223u;
        const double white = static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
        const double k = 1.0 - std::exp(-2.0 * kPi * hz / kSampleRate);
        lowpass += k * (white - lowpass);
        v = lowpass * 1.6;
      } else {
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        if (t.wave == "sine") v = std::sin(2 * kPi * phase);
        else if (t.wave == "square") v = phase < 0.5 ? 0.6 : -0.6;
        else if (t.wave == "triangle") v = 4 * std::fabs(phase - 0.5) - 1;
        else if (t.wave == "saw") v = (2 * phase - 1) * 0.7;
      }
      // Full level within a millisecond (no silent lead-in), then the tone's fall.
      double env = std::min(1.0, i / (0.001 * kSampleRate));
      if (t.shape == "exp") env *= std::exp(-5.0 * u) * (1.0 - u);
      else if (t.shape == "lin") env *= 1.0 - u;
      else env *= std::min(1.0, (1.0 - u) * t.dur / 0.02);  // hold, 20 ms release
      out.samples[first + i] += static_cast<float>(v * env * t.gain);
    }
  }
  NormalizePeak(out, peakDb);
  return WriteWav(argv[2], out) ? 0 : 1;
}
