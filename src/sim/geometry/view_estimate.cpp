#include "sim/geometry/view_estimate.h"

#include <cstdint>

#include "numeric/constants.h"

namespace {

// The sine and cosine of kPi and of kTwoPi (= 2 kPi), each the binary64
// nearest to the exact value (formed with 300-bit arithmetic).
constexpr F64 kCosPi = F64::FromBits(0xbfeffffffffffff3ull);
constexpr F64 kSinPi = F64::FromBits(0x3e6cc553391a625full);
constexpr F64 kCosTwoPi = F64::FromBits(0x3fefffffffffffccull);
constexpr F64 kSinTwoPi = F64::FromBits(0xbe7cc553391a6254ull);

bool IsFiniteNonzero(F32 a) { return (a.ToBits() & 0x7FFFFFFFu) - 1 < 0x7F7FFFFFu; }
bool IsNegative(F32 a) { return (a.ToBits() >> 31) != 0; }

// (sin, cos) turned by the angle whose cosine and sine are c and s.
void Rotate(F64 c, F64 s, F64& sin_angle, F64& cos_angle) {
  const F64 sin_before = sin_angle;
  sin_angle = sin_before * c + cos_angle * s;
  cos_angle = cos_angle * c - sin_before * s;
}

}  // namespace

bool EstimateAngleSinCos(F32 x, F32 y, F64& sin_angle, F64& cos_angle) {
  if (!IsFiniteNonzero(x) || !IsFiniteNonzero(y)) return false;
  // atan(y / x) lies in (-pi/2, pi/2): its cosine is |x| / rho and its sine
  // y / rho with the sign of x, for rho the length of (x, y).  The squares of
  // binary32 numbers are exact in binary64.
  const F32Wide wide_x = Widen(x), wide_y = Widen(y);
  const F64Divisor by_length(Sqrt(Pack(wide_x * wide_x + wide_y * wide_y)));
  const bool x_negative = IsNegative(x);
  cos_angle = (x_negative ? -F64(x) : F64(x)) / by_length;
  sin_angle = (x_negative ? -F64(y) : F64(y)) / by_length;
  // Angle adds kPi for a negative x, kTwoPi for a positive x under a
  // negative arctangent (a negative y).
  if (x_negative) {
    Rotate(kCosPi, kSinPi, sin_angle, cos_angle);
  } else if (IsNegative(y)) {
    Rotate(kCosTwoPi, kSinTwoPi, sin_angle, cos_angle);
  }
  return true;
}

bool NarrowsAlikeNearby(F64 v) {
  const uint64_t bits = v.ToBits();
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  // 2^-17 <= |v| < 2^6: the margin is 2^(1029 - field) ulps of v, 2^23 at
  // most, and far below half a binary32 step of the binade below.
  if (field < 1023 - 17 || field > 1023 + 5) return false;
  // The 29 bits binary32 drops, against the halfway point 2^28.
  constexpr uint64_t kHalfway = uint64_t{1} << 28;
  const uint64_t dropped = bits & ((uint64_t{1} << 29) - 1);
  const uint64_t distance = dropped > kHalfway ? dropped - kHalfway : kHalfway - dropped;
  return distance > (uint64_t{1} << (1029 - field));
}

bool ViewVectorsByEstimate(const Vector3& target, Vector3 view[3]) {
  const F32 tx = target.x, ty = target.y, tz = target.z;
  const F32 r = ToF32(Sqrt(F64(tx) * tx + F64(ty) * ty));
  F64 sin_e_full, cos_e_full, sin_h, cos_h;
  if (!EstimateAngleSinCos(ToF32(-F64(tz)), r, sin_e_full, cos_e_full)) return false;
  if (!EstimateAngleSinCos(ty, ToF32(-F64(tx)), sin_h, cos_h)) return false;
  if (!NarrowsAlikeNearby(sin_e_full) || !NarrowsAlikeNearby(cos_e_full)) return false;
  const F64 sin_e = ToF32(sin_e_full);
  const F64 cos_e = ToF32(cos_e_full);
  const F64 products[6] = {cos_h,         sin_h,          -sin_h * cos_e,
                           cos_h * cos_e, -sin_h * sin_e, cos_h * sin_e};
  for (const F64 p : products) {
    if (!NarrowsAlikeNearby(p)) return false;
  }
  view[0] = Vector3{ToF32(products[0]), ToF32(products[1]), kZeroF32};
  view[1] = Vector3{ToF32(products[2]), ToF32(products[3]), ToF32(sin_e)};
  view[2] = Vector3{ToF32(products[4]), ToF32(products[5]), ToF32(-cos_e)};
  return true;
}
