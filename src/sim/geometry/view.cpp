#include "sim/geometry/view.h"

#include "numeric/constants.h"
#include "numeric/trig.h"
#include "sim/control/state.h"
#include "sim/geometry/vector_math.h"

void CalcViewVectors(const Vector3& target, Vector3 view[3]) {
  F32 tx = target.x;
  const F32 ty = target.y, tz = target.z;
  // A target on the vertical axis has no heading; nudging x keeps r and the
  // second argument of both angles non-zero, so the basis is always defined.
  if (F64(tx) == kZero) tx = kTargetXSubstitute;

  const F64 h = Angle(ty, -F64(tx));
  const F32 r = ToF32(Sqrt(F64(tx) * tx + F64(ty) * ty));
  const F64 e = Angle(-F64(tz), r);

  F64 sin_h, cos_h, sin_e_full, cos_e_full;
  SinCos(h, sin_h, cos_h);
  SinCos(e, sin_e_full, cos_e_full);
  const F64 sin_e = ToF32(sin_e_full);
  const F64 cos_e = ToF32(cos_e_full);

  view[0] = Vector3{ToF32(cos_h), ToF32(sin_h), kZeroF32};
  view[1] = Vector3{ToF32(-sin_h * cos_e), ToF32(cos_h * cos_e), ToF32(sin_e)};
  view[2] = Vector3{ToF32(-sin_h * sin_e), ToF32(cos_h * sin_e), ToF32(-cos_e)};
}

void PrepareTwist(const Vector3 view[3], TwistFactors& f) {
  const Vector3* rows = view;
  for (int r = 0; r < 3; ++r) {
    f.m[3 * r] = Widen(rows[r].x);
    f.m[3 * r + 1] = Widen(rows[r].y);
    f.m[3 * r + 2] = Widen(rows[r].z);
  }
  const F32Wide* m = f.m;
  f.a = m[4] * m[8] - m[7] * m[5];
  f.b = m[1] * m[8] - m[7] * m[2];
  f.c = m[1] * m[5] - m[4] * m[2];
  f.det = F64Divisor(m[0] * f.a - m[3] * f.b + m[6] * f.c);
}

namespace {

// Cramer's rule for p = out.x * right + out.y * up + out.z * forward; it
// makes no assumption that the basis is orthonormal.  The terms that both
// the depth and the other two coordinates use are formed once; a repeated
// product has the same bits.
struct TwistTerms {
  F32Wide px, py, pz;
  F64Exact py_m5, m4_pz;
  F64Unpacked p3;
};

TwistTerms TermsOf(const Vector3& p, const TwistFactors& f) {
  const F32Wide* m = f.m;
  TwistTerms t{Widen(p.x), Widen(p.y), Widen(p.z), {}, {}, {}};
  t.py_m5 = t.py * m[5];
  t.m4_pz = m[4] * t.pz;
  t.p3 = m[1] * t.pz - t.py * m[2];
  return t;
}

F32 DepthOf(const TwistTerms& t, const TwistFactors& f) {
  const F32Wide* m = f.m;
  const F64Unpacked z = (t.m4_pz - t.py_m5) * m[0] - t.p3 * m[3] + f.c * t.px;
  return ToF32(z / f.det);
}

void AcrossOf(const TwistTerms& t, const TwistFactors& f, Vector3& out) {
  const F32Wide* m = f.m;
  const F64Unpacked p1 = t.py * m[8] - m[7] * t.pz;
  const F64Unpacked x = f.a * t.px - p1 * m[3] + (t.py_m5 - t.m4_pz) * m[6];
  const F64Unpacked y = p1 * m[0] - f.b * t.px + t.p3 * m[6];
  out.x = ToF32(x / f.det);
  out.y = ToF32(y / f.det);
}

}  // namespace

void TwistPrepared(const Vector3& p, const TwistFactors& f, Vector3& out) {
  const TwistTerms t = TermsOf(p, f);
  out.z = DepthOf(t, f);
  AcrossOf(t, f, out);
}

bool TwistInFront(const Vector3& p, const TwistFactors& f, Vector3& out) {
  const TwistTerms t = TermsOf(p, f);
  out.z = DepthOf(t, f);
  if (F64(out.z) < kZero) return false;
  AcrossOf(t, f, out);
  return true;
}

void TwistPoint(const Vector3& p, const Vector3 view[3], Vector3& out) {
  TwistFactors f;
  PrepareTwist(view, f);
  TwistPrepared(p, f, out);
}

// The depth is divided by the zoom first, then each coordinate by that
// quotient.  A depth of zero gives infinities or NaN, which the saturating
// conversion puts far off the screen.
void ProjectToPixel(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s) {
  const F64Divisor depth(Unpack(q.z) / zoom);
  s.x = TruncToI16(Unpack(q.x) / depth + Unpack(kCentreColumn));
  s.y = TruncToI16(Unpack(q.y) / depth * Unpack(kRowFactor) + Unpack(kCentreRow));
}

void ProjectToPoints(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s) {
  ProjectToPixel(q, zoom, s);
}

void ProjectToPixel(const Vector3& q, ScreenPoint& s) { ProjectToPixel(q, F64Divisor(fG), s); }

void ProjectToPoints(const Vector3& q, ScreenPoint& s) { ProjectToPixel(q, s); }
