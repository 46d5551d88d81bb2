// The game's sin, cos and atan2 give the same bits whichever C library runs the game: glibc's own on
// glibc, the correctly rounded double elsewhere (the values below are where C libraries were seen to
// differ).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

#if !defined(__GLIBC__)
#include "platform/common/quadmath.h"
#endif

namespace {

uint64_t Bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

constexpr double kPi = 3.1415926535;  // the game's own pi

struct Case {
  const char* what;
  double value;
  uint64_t expected;
};

TEST(TrigTest, SameBitsAsGlibcWhereOtherCLibrariesDiffer) {
  const Case cases[] = {
      // Next to a multiple of pi/2 the x87 instructions that MinGW's C library uses lose most of
      // the digits (hundreds of thousands of units in the last place).
      {"cos(pi / 2)", Cos(kPi / 2), 0x3dc8aea234c4c663ull},
      {"sin(pi)", Sin(kPi), 0x3dd8aea234c4c663ull},
      {"sin(90 degrees)", Sin(90 * kPi / 180), 0x3ff0000000000000ull},
      {"atan2(0, -1)", Atan2(0, -1), Bits(3.141592653589793)},
  };
  for (const Case& c : cases) EXPECT_EQ(Bits(c.value), c.expected) << c.what;
}

#if !defined(__GLIBC__)
TEST(TrigTest, CorrectlyRoundedWhereGlibcIsNot) {
  const Case cases[] = {
      // glibc on a processor with FMA gives one bit less; without FMA, this value.
      {"atan2(375, 136)", Atan2(375, 136), 0x3ff390ecc15ef11bull},
      // glibc gives one bit more.
      {"cos(4.590215932613889)", Cos(4.590215932613889), 0xbfbf32d44cde9079ull},
      // glibc without FMA gives one bit more.
      {"sin(8.210758288762111)", Sin(8.210758288762111), 0x3fedfc2103ac1df5ull},
  };
  for (const Case& c : cases) EXPECT_EQ(Bits(c.value), c.expected) << c.what;
}

TEST(TrigTest, RememberedAnswersAreTheRightOnes) {
  // More angles than the functions remember, asked twice in another order and mixed with each
  // other, so remembered answers get replaced and looked up again.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 5000; ++i) {
      const int d = pass == 0 ? i : 4999 - i;
      const double r = (d - 2500) * kPi / 180 + d * 1e-7;
      ASSERT_EQ(Bits(Sin(r)), Bits(static_cast<double>(sinq(r)))) << r;
      ASSERT_EQ(Bits(Cos(r)), Bits(static_cast<double>(cosq(r)))) << r;
      ASSERT_EQ(Bits(Atan2(d - 2500, 1000 - d)), Bits(static_cast<double>(atan2q(d - 2500, 1000 - d))));
    }
  }
}

#endif

}  // namespace
