// GCC's software quad-precision sin, cos and atan2 (libquadmath), declared here without its own
// header, which only GCC's include folder holds.
#pragma once

extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 atan2q(__float128, __float128);
}
