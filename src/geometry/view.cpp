#include "geometry/view.h"

#include "control/state.h"
#include "geometry/vector_math.h"
#include "numeric/constants.h"
#include "numeric/trig.h"

void CalcViewVectors(const Vector3& target, Vector3 view[3]) {
  F32 tx = target.x;
  const F32 ty = target.y, tz = target.z;
  // A target on the vertical axis has no heading; nudging x keeps r and the
  // second argument of both angles non-zero, so the basis is always defined.
  if (F64(tx) == kZero) tx = kTargetXSubstitute;

  const F64 h = Angle(ty, -F64(tx));
  const F32 r = ToF32(Sqrt(F64(tx) * tx + F64(ty) * ty));
  const F64 e = Angle(-F64(tz), r);

  const F64 sin_h = Sin(h), cos_h = Cos(h);
  const F64 sin_e = ToF32(Sin(e));
  const F64 cos_e = ToF32(Cos(e));

  view[0] = Vector3{ToF32(cos_h), ToF32(sin_h), kZeroF32};
  view[1] = Vector3{ToF32(-sin_h * cos_e), ToF32(cos_h * cos_e), ToF32(sin_e)};
  view[2] = Vector3{ToF32(-sin_h * sin_e), ToF32(cos_h * sin_e), ToF32(-cos_e)};
}

// Cramer's rule for p = out.x * right + out.y * up + out.z * forward; it
// makes no assumption that the basis is orthonormal.
void TwistPoint(const Vector3& p, const Vector3 view[3], Vector3& out) {
  const F64 m0 = view[0].x, m1 = view[0].y, m2 = view[0].z;
  const F64 m3 = view[1].x, m4 = view[1].y, m5 = view[1].z;
  const F64 m6 = view[2].x, m7 = view[2].y, m8 = view[2].z;
  const F64 px = p.x, py = p.y, pz = p.z;

  const F64 det = m0 * (m4 * m8 - m7 * m5) - m3 * (m1 * m8 - m7 * m2) + m6 * (m1 * m5 - m4 * m2);
  const F64 x = (m4 * m8 - m7 * m5) * px - (py * m8 - m7 * pz) * m3 + (py * m5 - m4 * pz) * m6;
  const F64 y = (py * m8 - m7 * pz) * m0 - (m1 * m8 - m7 * m2) * px + (m1 * pz - py * m2) * m6;
  const F64 z = (m4 * pz - py * m5) * m0 - (m1 * pz - py * m2) * m3 + (m1 * m5 - m4 * m2) * px;
  out.x = ToF32(x / det);
  out.y = ToF32(y / det);
  out.z = ToF32(z / det);
}

// The depth is divided by the zoom first, then each coordinate by that
// quotient.  A depth of zero gives infinities or NaN, which the saturating
// conversion puts far off the screen.
void ProjectToPixel(const Vector3& q, ScreenPoint& s) {
  const F64 d = F64(q.z) / fG;
  s.x = TruncToI16(F64(q.x) / d + kCentreColumn);
  s.y = TruncToI16(F64(q.y) / d * kRowFactor + kCentreRow);
}

void ProjectToPoints(const Vector3& q, ScreenPoint& s) { ProjectToPixel(q, s); }
