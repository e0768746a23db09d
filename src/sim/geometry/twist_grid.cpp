#include "sim/geometry/twist_grid.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

#include "numeric/constants.h"
#include "sim/geometry/exact_numerators.h"
#include "sim/geometry/pixel_estimate.h"
#include "sim/geometry/twist_sums.h"

namespace {

// Intermediates stay below 2^127: a two-term sum of basis-by-point products
// is at most 2^(width_m + width_p + 1) after rounding, times a basis value
// below 2^(2 width_m + width_p + 1), as is a, b or c times a point value
// when the width of a, b and c allows; two such terms and a third stay
// below 2^(that + 2).
constexpr int kWidestTerm = 125;
constexpr int kWidestOperand = 62;

bool FitsGrid(const TwistGrid& g, int width_p) {
  return width_p <= kWidestOperand && 2 * g.width_m + width_p + 1 <= kWidestTerm &&
         g.width_abc + width_p <= kWidestTerm;
}

F32 Coordinate(GridValue sum, int place, const F64Divisor& det) {
  return ToF32(FromGrid(sum, place) / det);
}

}  // namespace

void PrepareTwistGrid(const Vector3 view[3], const TwistFactors& f, TwistGrid& g) {
  g.usable = false;
  GridParts parts[9];
  for (int r = 0; r < 3; ++r) {
    if (!PartsOf(view[r].x, parts[3 * r]) || !PartsOf(view[r].y, parts[3 * r + 1]) ||
        !PartsOf(view[r].z, parts[3 * r + 2]))
      return;
  }
  int place = kGridAnyPlace;
  for (const GridParts& p : parts) place = std::min(place, LowestPlace(p));
  if (place == kGridAnyPlace) return;
  int width = 0;
  for (const GridParts& p : parts) width = std::max(width, WidthOnGrid(p, place));
  if (width > kWidestOperand) return;
  for (int i = 0; i < 9; ++i) g.m[i] = OnGrid(parts[i], place);
  int wa, wb, wc;
  if (!ToGrid(f.a, 2 * place, g.a, wa) || !ToGrid(f.b, 2 * place, g.b, wb) ||
      !ToGrid(f.c, 2 * place, g.c, wc))
    return;
  g.place = place;
  g.width_m = width;
  g.width_abc = std::max({wa, wb, wc});
  g.usable = true;
  PrepareExactCofactors(g);
}

PointOnGrid PreparePointOnGrid(const Vector3& p) {
  PointOnGrid g;
  const uint32_t bits[3] = {p.x.bits, p.y.bits, p.z.bits};
  g.usable = ThreeOnGridF32(bits, kWidestOperand, g.v, g.place, g.width);
  return g;
}

namespace {

using GridTerms = TwistTermsOf<GridWide, GridExact, GridValue>;

bool PointFitsGrid(const PointOnGrid& p, const TwistGrid& g) {
  return g.usable && p.usable && FitsGrid(g, p.width);
}

// p's terms on a grid of its own and the basis's, and the place of the
// sums; false when p does not fit one.
bool TermsOnGrid(const PointOnGrid& p, const TwistGrid& g, GridTerms& t, int& sum_place) {
  if (!PointFitsGrid(p, g)) return false;
  t = TwistTermsFrom<GridWide, GridExact, GridValue>(p.v[0], p.v[1], p.v[2], g.m);
  // Products of a basis value, a basis value and a point value.
  sum_place = 2 * g.place + p.place;
  return true;
}

// The depth and across sums, the difference of the depth's first term
// formed once: rounding to nearest, ties to even, is symmetric, so the
// across sum's py m5 - m4 pz is the negated m4 pz - py m5, and on the grid
// a zero has no sign to tell the two apart.
struct GridSums {
  GridValue difference;  // m4 pz - py m5
  GridValue depth;
};
GridSums DepthOnGrid(const GridTerms& t, const TwistGrid& g) {
  GridSums sums;
  sums.difference = t.m4_pz - t.py_m5;
  sums.depth = TwistDepthFrom(t, g.m, g.c, sums.difference);
  return sums;
}
void AcrossOnGrid(const GridTerms& t, const TwistGrid& g, const GridSums& sums, GridValue& x,
                  GridValue& y) {
  TwistAcrossFrom(t, g.m, g.a, g.b, GridValue{-sums.difference.v}, x, y);
}

NumeratorParts PartsOfSum(GridValue sum, int place) {
  NumeratorParts n;
  SplitGridValue(sum, place, n.sig, n.field, n.negative);
  return n;
}

// sum / det between 2^-100 and 2^100.
bool QuotientOfOrdinarySize(const NumeratorParts& sum, const F64Divisor& det) {
  return softfloat_detail::IsNormalExp(det.r.exp) &&
         static_cast<unsigned>(sum.field - det.r.exp + 99) <= 2 * 99;
}

}  // namespace

GridTwist TwistOnGrid(const Vector3& p, const TwistFactors& f, bool stop_behind, Vector3& out) {
  const TwistGrid& g = f.grid;
  GridTerms t;
  int sum_place;
  if (!TermsOnGrid(PreparePointOnGrid(p), g, t, sum_place)) return GridTwist::kDeclined;
  const GridSums sums = DepthOnGrid(t, g);
  const GridValue depth = sums.depth;
  if (depth.v == 0) return GridTwist::kDeclined;
  out.z = Coordinate(depth, sum_place, f.det);
  if (stop_behind && F64(out.z) < kZero) return GridTwist::kBehind;
  GridValue across_x, across_y;
  AcrossOnGrid(t, g, sums, across_x, across_y);
  if (across_x.v == 0 || across_y.v == 0) return GridTwist::kDeclined;
  out.x = Coordinate(across_x, sum_place, f.det);
  out.y = Coordinate(across_y, sum_place, f.det);
  return GridTwist::kDone;
}

GridProjection ProjectOnGrid(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                             bool stop_behind, Vector3& out, ScreenPoint& s) {
  return ProjectOnGrid(PreparePointOnGrid(p), f, zoom, stop_behind, out, s);
}

GridProjection ProjectOnGrid(const PointOnGrid& p, const TwistFactors& f, const F64Divisor& zoom,
                             bool stop_behind, Vector3& out, ScreenPoint& s) {
  const TwistGrid& g = f.grid;
  if (!PointFitsGrid(p, g)) return GridProjection::kDeclined;
  const ExactPixel exact = PixelOfExactNumerators(p, f, zoom, stop_behind, s);
  if (exact == ExactPixel::kPixel) return GridProjection::kPixel;
  if (exact == ExactPixel::kBehind) return GridProjection::kBehind;
  GridTerms t;
  int sum_place = 0;
  TermsOnGrid(p, g, t, sum_place);
  const GridSums sums = DepthOnGrid(t, g);
  const GridValue depth = sums.depth;
  if (depth.v == 0) return GridProjection::kDeclined;
  const NumeratorParts z = PartsOfSum(depth, sum_place);
  // A depth of ordinary size rounds to a normal binary32 of the quotient's
  // sign; any other is rounded to see.
  const bool ordinary_depth = QuotientOfOrdinarySize(z, f.det);
  if (stop_behind) {
    const bool behind = ordinary_depth ? z.negative != (f.det.r.sign != 0)
                                       : F64(Coordinate(depth, sum_place, f.det)) < kZero;
    if (behind) return GridProjection::kBehind;
  }
  GridValue across_x, across_y;
  AcrossOnGrid(t, g, sums, across_x, across_y);
  if (across_x.v == 0 || across_y.v == 0) return GridProjection::kDeclined;
  if (ordinary_depth) {
    const NumeratorParts x = PartsOfSum(across_x, sum_place);
    const NumeratorParts y = PartsOfSum(across_y, sum_place);
    if (QuotientOfOrdinarySize(x, f.det) && QuotientOfOrdinarySize(y, f.det) &&
        PixelOfNumerators(x, y, z, zoom, s))
      return GridProjection::kPixel;
  }
  out = Vector3{Coordinate(across_x, sum_place, f.det), Coordinate(across_y, sum_place, f.det),
                Coordinate(depth, sum_place, f.det)};
  return GridProjection::kPoint;
}

#endif
