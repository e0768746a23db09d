#include "sim/geometry/vector_math.h"

#include "numeric/constants.h"
#include "numeric/trig.h"

F64 SquareSum(const Vector3& v) {
  // The squares of binary32 values are exact in binary64.
  const F32Wide x = Widen(v.x), y = Widen(v.y), z = Widen(v.z);
  return Pack(y * y + x * x + z * z);
}

F64 VectorLength(const Vector3& v) { return Sqrt(SquareSum(v)); }

namespace {

constexpr uint64_t kSmallestNormal = 0x0010000000000000ull;
constexpr uint64_t kInfinityBits = 0x7FF0000000000000ull;

bool IsPositiveNormal(F64 a) {
  return a.ToBits() - kSmallestNormal < kInfinityBits - kSmallestNormal;
}

}  // namespace

// The root rounds correctly and never decreases, so a square sum that is
// not below the other has a root that is not below the other's.  A sum at
// least 16 binary64 steps below the other is below it by at least 2^-49 of
// it; its exact root is then below by 2^-50, more than the two roots'
// roundings (2^-53 of each) can close.  Only sums closer than that are
// rooted.
bool RootLess(F64 a, F64 b) {
  if (IsPositiveNormal(a) && IsPositiveNormal(b)) {
    if (a.ToBits() >= b.ToBits()) return false;
    if (b.ToBits() - a.ToBits() >= 16) return true;
  }
  return Sqrt(a) < Sqrt(b);
}

void NormalVector(const Vector3& a, const Vector3& b, Vector3& out) {
  // Products of binary32 values, exact in binary64: each difference is
  // rounded once.
  const F32Wide ax = Widen(a.x), ay = Widen(a.y), az = Widen(a.z);
  const F32Wide bx = Widen(b.x), by = Widen(b.y), bz = Widen(b.z);
  out.x = ToF32(ay * bz - az * by);
  out.y = ToF32(az * bx - ax * bz);
  out.z = ToF32(ax * by - ay * bx);
}

F64 Angle(F64 x, F64 y) {
  if (x == kZero) return y < kZero ? kThreeHalvesPi : kHalfPi;
  const F64 t = Atan(y / x);
  if (x < kZero) return kPi + t;
  if (t < kZero) return kTwoPi + t;
  return t;
}
