// The game's sin, cos and atan2. With glibc they are glibc's own, bit for bit what the game has
// always computed on Linux. Other C libraries (MinGW's uses the x87 instructions, hundreds of
// thousands of units in the last place off next to multiples of pi/2) get the answer worked out in
// quad precision and rounded to double: the correctly rounded result, which is what glibc gives for
// every input the game was seen to use. Where long double is itself IEEE quad precision (done in
// software on WebAssembly) that is the C library's long double functions; elsewhere GCC's software
// libquadmath, the same code everywhere.
#include "platform/platform.h"

#if defined(__GLIBC__)

#include <cmath>

double Sin(double radians) { return std::sin(radians); }
double Cos(double radians) { return std::cos(radians); }
double Atan2(double y, double x) { return std::atan2(y, x); }

#else

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if LDBL_MANT_DIG == 113

namespace {
long double QuadSin(double x) { return sinl(x); }
long double QuadCos(double x) { return cosl(x); }
long double QuadAtan2(double y, double x) { return atan2l(y, x); }
}  // namespace

#else

#include "platform/common/quadmath.h"

namespace {
__float128 QuadSin(double x) { return sinq(x); }
__float128 QuadCos(double x) { return cosq(x); }
__float128 QuadAtan2(double y, double x) { return atan2q(y, x); }
}  // namespace

#endif

namespace {

// A quad-precision call costs a few microseconds, and the game asks the same few angles again and
// again (whole degrees, a ring of bullets each volley): each function remembers its recent answers.
template <int N>
class Recent {
 public:
  template <typename Compute>
  double Get(double a, double b, Compute compute) {
    uint64_t ka, kb;
    std::memcpy(&ka, &a, sizeof ka);
    std::memcpy(&kb, &b, sizeof kb);
    Entry& e = entries_[((ka ^ (ka >> 29) ^ (kb * 0x9E3779B97F4A7C15ull)) * 0x9E3779B97F4A7C15ull >> 40) % N];
    if (!e.used || e.a != ka || e.b != kb) e = Entry{ka, kb, compute(), true};
    return e.value;
  }

 private:
  struct Entry {
    uint64_t a = 0, b = 0;
    double value = 0;
    bool used = false;
  };
  Entry entries_[N];
};

Recent<1024> recentSin, recentCos, recentAtan2;

}  // namespace

double Sin(double radians) {
  return recentSin.Get(radians, 0, [&] { return static_cast<double>(QuadSin(radians)); });
}

double Cos(double radians) {
  return recentCos.Get(radians, 0, [&] { return static_cast<double>(QuadCos(radians)); });
}

double Atan2(double y, double x) {
  return recentAtan2.Get(y, x, [&] { return static_cast<double>(QuadAtan2(y, x)); });
}

#endif
