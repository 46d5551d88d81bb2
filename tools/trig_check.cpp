// Writes the bits of the game's Sin, Cos and Atan2 over every input of the kinds the game gives
// them, so that two builds can be compared byte for byte: whole degrees, the angle between two
// points of whole pixels in and around the window, and the aims made from such angles (a
// whole-pixel angle in degrees, turned). With --correctly-rounded (on glibc) it writes instead the
// correctly rounded results, worked out with GCC's libquadmath: what the builds away from glibc
// must give. (glibc's own are within one unit in the last place of them, and a few in a thousand
// of these inputs are that one unit off.)
//
// Usage: trig_check [--correctly-rounded] OUT_FILE
//        (little-endian doubles; the count goes to standard output)
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "stage_kit/constants.h"

#if defined(__GLIBC__)
#include "platform/common/quadmath.h"
#endif

namespace {

double (*sinOf)(double) = Sin;
double (*cosOf)(double) = Cos;
double (*atan2Of)(double, double) = Atan2;

constexpr int kDegreesReach = 7200;  // whole degrees from -20 turns to +20
constexpr int kPixelsReach = 512;    // points from -512 to 511 pixels apart on each axis
constexpr int kAimReach = 256;       // aims between points up to 256 pixels apart

std::FILE* out = nullptr;
long long written = 0;

void Put(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  std::fwrite(bytes, 1, sizeof bytes, out);
  ++written;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = argc == 2 ? argv[1] : nullptr;
#if defined(__GLIBC__)
  if (argc == 3 && std::strcmp(argv[1], "--correctly-rounded") == 0) {
    file = argv[2];
    sinOf = [](double x) { return static_cast<double>(sinq(x)); };
    cosOf = [](double x) { return static_cast<double>(cosq(x)); };
    atan2Of = [](double y, double x) { return static_cast<double>(atan2q(y, x)); };
  }
#endif
  if (file == nullptr) {
    std::fprintf(stderr, "usage: trig_check [--correctly-rounded] OUT_FILE\n");
    return 2;
  }
  out = std::fopen(file, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "trig_check: cannot write %s\n", file);
    return 1;
  }
  for (int d = -kDegreesReach; d <= kDegreesReach; ++d) {
    Put(sinOf(Radians(d)));
    Put(cosOf(Radians(d)));
  }
  for (int y = -kPixelsReach; y < kPixelsReach; ++y) {
    for (int x = -kPixelsReach; x < kPixelsReach; ++x) Put(atan2Of(y, x));
  }
  for (int y = -kAimReach; y < kAimReach; ++y) {
    for (int x = -kAimReach; x < kAimReach; ++x) {
      const double d = Degrees(atan2Of(y, x)) + 360 - 15;
      Put(sinOf(Radians(d)));
      Put(cosOf(Radians(d)));
    }
  }
  const bool ok = std::fclose(out) == 0;
  std::printf("%lld values\n", written);
  return ok ? 0 : 1;
}
