#include "sim/geometry/vector_math.h"

#include "numeric/constants.h"
#include "numeric/trig.h"

F64 VectorLength(const Vector3& v) {
  // The squares of binary32 values are exact in binary64.
  const F32Wide x = Widen(v.x), y = Widen(v.y), z = Widen(v.z);
  return Sqrt(Pack(y * y + x * x + z * z));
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
