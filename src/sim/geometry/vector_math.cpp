#include "sim/geometry/vector_math.h"

#include "numeric/constants.h"
#include "numeric/trig.h"

F64 VectorLength(const Vector3& v) {
  const F64 x = v.x, y = v.y, z = v.z;
  return Sqrt(y * y + x * x + z * z);
}

void NormalVector(const Vector3& a, const Vector3& b, Vector3& out) {
  const F64 ax = a.x, ay = a.y, az = a.z;
  const F64 bx = b.x, by = b.y, bz = b.z;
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
