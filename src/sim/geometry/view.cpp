/*
 * Turns a target position into three view vectors, expresses world points in that basis by
 * Cramer's rule, and projects the results to screen pixels. PrepareTwist has to run on the vectors
 * before a point is twisted, because the per-point functions read the cofactors and determinant it
 * leaves in TwistFactors. Under WINGSIM_SOFT_FLOAT an estimate or an integer grid is tried first,
 * and what it declines falls through to the binary64 code.
 */
#include "sim/geometry/view.h"

#include "numeric/constants.h"
#include "numeric/trig.h"
#include "sim/control/state.h"
#include "sim/geometry/pixel_estimate.h"
#include "sim/geometry/twist_grid.h"
#include "sim/geometry/twist_sums.h"
#include "sim/geometry/vector_math.h"
#include "sim/geometry/view_estimate.h"

void ViewVectorsByTrig(const Vector3& target, Vector3 view[3]) {
  F32 tx = target.x;
  const F32 ty = target.y, tz = target.z;
  // A target on the vertical axis has no heading; nudging x keeps r and the
  // second argument of both angles non-zero, so the basis is always defined.
  if (F64(tx) == kZero) tx = kTargetXSubstitute;

  // The heading h turns about the vertical axis; e is measured from straight down, since -tz is
  // its first argument. For a target at (0, 100, 0), h is close to 0 or a full turn and e is
  // kHalfPi, so right comes out near (1, 0, 0), up near (0, 0, 1) and forward near (0, 1, 0).
  const F64 h = Angle(ty, -F64(tx));
  const F32 r = ToF32(Sqrt(F64(tx) * tx + F64(ty) * ty));
  const F64 e = Angle(-F64(tz), r);

  F64 sin_h, cos_h, sin_e_full, cos_e_full;
  SinCos(h, sin_h, cos_h);
  SinCos(e, sin_e_full, cos_e_full);
  // Only the elevation's sine and cosine are narrowed before the products; the heading's stay
  // binary64. ViewVectorsByEstimate narrows at the same places, so a change here alone would break
  // the bit-for-bit match.
  const F64 sin_e = ToF32(sin_e_full);
  const F64 cos_e = ToF32(cos_e_full);

  view[0] = Vector3{ToF32(cos_h), ToF32(sin_h), kZeroF32};
  view[1] = Vector3{ToF32(-sin_h * cos_e), ToF32(cos_h * cos_e), ToF32(sin_e)};
  view[2] = Vector3{ToF32(-sin_h * sin_e), ToF32(cos_h * sin_e), ToF32(-cos_e)};
}

void CalcViewVectors(const Vector3& target, Vector3 view[3]) {
#if WINGSIM_SOFT_FLOAT
  // The estimate sees the target as the trigonometric path does, its zero x
  // nudged.
  const Vector3 aimed{F64(target.x) == kZero ? kTargetXSubstitute : target.x, target.y, target.z};
  if (ViewVectorsByEstimate(aimed, view)) return;
#endif
  ViewVectorsByTrig(target, view);
}

void PrepareTwist(const Vector3 view[3], TwistFactors& f) {
  const Vector3* rows = view;
  for (int r = 0; r < 3; ++r) {
    f.m[3 * r] = Widen(rows[r].x);
    f.m[3 * r + 1] = Widen(rows[r].y);
    f.m[3 * r + 2] = Widen(rows[r].z);
  }
  const F32Wide* m = f.m;
  // The 2x2 minors left by striking out the x column and row 0, 1 or 2. For the identity basis a
  // is 1, b and c are 0, and the determinant is 1.
  f.a = m[4] * m[8] - m[7] * m[5];
  f.b = m[1] * m[8] - m[7] * m[2];
  f.c = m[1] * m[5] - m[4] * m[2];
  f.det = F64Divisor(m[0] * f.a - m[3] * f.b + m[6] * f.c);
#if WINGSIM_SOFT_FLOAT
  // Comes last because it reads f.a, f.b and f.c.
  PrepareTwistGrid(view, f, f.grid);
#endif
}

namespace {

using Terms = TwistTermsOf<F32Wide, F64Exact, F64Unpacked>;

Terms TermsOf(const Vector3& p, const TwistFactors& f) {
  return TwistTermsFrom<F32Wide, F64Exact, F64Unpacked>(Widen(p.x), Widen(p.y), Widen(p.z), f.m);
}

F32 DepthOf(const Terms& t, const TwistFactors& f) {
  return ToF32(TwistDepthSum(t, f.m, f.c) / f.det);
}

void AcrossOf(const Terms& t, const TwistFactors& f, Vector3& out) {
  F64Unpacked x, y;
  TwistAcrossSums(t, f.m, f.a, f.b, x, y);
  out.x = ToF32(x / f.det);
  out.y = ToF32(y / f.det);
}

}  // namespace

void TwistPrepared(const Vector3& p, const TwistFactors& f, Vector3& out) {
#if WINGSIM_SOFT_FLOAT
  if (TwistOnGrid(p, f, false, out) == GridTwist::kDone) return;
#endif
  // A declined grid attempt may already have written out.z, so an out that aliased p would spoil
  // the point read here.
  const Terms t = TermsOf(p, f);
  out.z = DepthOf(t, f);
  AcrossOf(t, f, out);
}

bool TwistInFront(const Vector3& p, const TwistFactors& f, Vector3& out) {
#if WINGSIM_SOFT_FLOAT
  const GridTwist on_grid = TwistOnGrid(p, f, true, out);
  if (on_grid != GridTwist::kDeclined) return on_grid == GridTwist::kDone;
#endif
  const Terms t = TermsOf(p, f);
  out.z = DepthOf(t, f);
  // The test sees the depth after rounding to binary32, so a zero of either sign counts as in
  // front.
  if (F64(out.z) < kZero) return false;
  AcrossOf(t, f, out);
  return true;
}

#if WINGSIM_SOFT_FLOAT

void ProjectPrepared(const Vector3& p, const PointOnGrid& on_grid, const TwistFactors& f,
                     const F64Divisor& zoom, ScreenPoint& s) {
  Vector3 v;
  const GridProjection projected = ProjectOnGrid(on_grid, f, zoom, false, v, s);
  if (projected == GridProjection::kPixel) return;
  // Only a declined point still needs twisting; for kPoint, v is already filled.
  if (projected == GridProjection::kDeclined) TwistPrepared(p, f, v);
  ProjectToPixel(v, zoom, s);
}

bool ProjectInFront(const Vector3& p, const PointOnGrid& on_grid, const TwistFactors& f,
                    const F64Divisor& zoom, ScreenPoint& s) {
  Vector3 v;
  const GridProjection projected = ProjectOnGrid(on_grid, f, zoom, true, v, s);
  if (projected == GridProjection::kPixel) return true;
  if (projected == GridProjection::kBehind) return false;
  // TwistInFront both fills v and repeats the depth test that the declined grid left undecided. A
  // kPoint result has already passed that test.
  if (projected == GridProjection::kDeclined && !TwistInFront(p, f, v)) return false;
  ProjectToPixel(v, zoom, s);
  return true;
}

void ProjectPrepared(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                     ScreenPoint& s) {
  ProjectPrepared(p, PreparePointOnGrid(p), f, zoom, s);
}

bool ProjectInFront(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                    ScreenPoint& s) {
  return ProjectInFront(p, PreparePointOnGrid(p), f, zoom, s);
}

#else

void ProjectPrepared(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                     ScreenPoint& s) {
  Vector3 v;
  TwistPrepared(p, f, v);
  ProjectToPixel(v, zoom, s);
}

bool ProjectInFront(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                    ScreenPoint& s) {
  Vector3 v;
  if (!TwistInFront(p, f, v)) return false;
  ProjectToPixel(v, zoom, s);
  return true;
}

#endif

void TwistPoint(const Vector3& p, const Vector3 view[3], Vector3& out) {
  TwistFactors f;
  PrepareTwist(view, f);
  TwistPrepared(p, f, out);
}

// The depth is divided by the zoom first, then each coordinate by that
// quotient.  A depth of zero gives infinities or NaN, which the saturating
// conversion puts far off the screen.
void ProjectToPixel(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s) {
#if WINGSIM_SOFT_FLOAT
  if (PixelByEstimate(q, zoom, s)) return;
#endif
  // With q = (10, 5, 100) and a zoom of 200, depth is 0.5 and x lands 20 columns from the centre.
  const F64Divisor depth(Unpack(q.z) / zoom);
  // The centre is added before truncation: an offset of -0.5 from a centre of 100 gives 99, where
  // truncating the offset first would give 100.
  s.x = TruncToI16(Unpack(q.x) / depth + Unpack(kCentreColumn));
  s.y = TruncToI16(Unpack(q.y) / depth * Unpack(kRowFactor) + Unpack(kCentreRow));
}

void ProjectToPoints(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s) {
  ProjectToPixel(q, zoom, s);
}

void ProjectToPixel(const Vector3& q, ScreenPoint& s) { ProjectToPixel(q, F64Divisor(fG), s); }

void ProjectToPoints(const Vector3& q, ScreenPoint& s) { ProjectToPixel(q, s); }
