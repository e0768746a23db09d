#include "sim/geometry/exact_numerators.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

#include "sim/geometry/numerator_halves.h"
#include "sim/geometry/pixel_estimate.h"

namespace {

// u x v for basis rows u and v, exact: each product is below 2^124, each
// difference below 2^(2 width_m + 1).
void CrossOnGrid(const GridWide* u, const GridWide* v, GridInt* out) {
  out[0] = wide::MulI64(u[1].v, v[2].v) - wide::MulI64(u[2].v, v[1].v);
  out[1] = wide::MulI64(u[2].v, v[0].v) - wide::MulI64(u[0].v, v[2].v);
  out[2] = wide::MulI64(u[0].v, v[1].v) - wide::MulI64(u[1].v, v[0].v);
}
// The same for a narrow basis, in 64 bits.
void NarrowCrossOnGrid(const GridWide* u, const GridWide* v, int64_t* out) {
  using numerator_halves::NarrowCross;
  out[0] = NarrowCross(u[1].v, v[2].v, u[2].v, v[1].v);
  out[1] = NarrowCross(u[2].v, v[0].v, u[0].v, v[2].v);
  out[2] = NarrowCross(u[0].v, v[1].v, u[1].v, v[0].v);
}

// A numerator: the point with one cross product.  FitsGrid keeps each
// product below 2^(2 width_m + width_p + 1) <= 2^125, so the sum fits.
GridInt Numerator(const GridInt* cofactor, const PointOnGrid& p) {
  return wide::MulI128ByI64(cofactor[0], p.v[0].v) + wide::MulI128ByI64(cofactor[1], p.v[1].v) +
         wide::MulI128ByI64(cofactor[2], p.v[2].v);
}
// The same when every cofactor fits 64 bits: 64 x 64-bit products.
GridInt NarrowNumerator(const int64_t* cofactor, const PointOnGrid& p) {
  return wide::MulI64(cofactor[0], p.v[0].v) + wide::MulI64(cofactor[1], p.v[1].v) +
         wide::MulI64(cofactor[2], p.v[2].v);
}

// The same again for a point below 2^31: products of 64 and 32 bits.
GridInt NarrowestNumerator(const int64_t* cofactor, const PointOnGrid& p) {
  return MulByNarrow(cofactor[0], p.v[0].v) + MulByNarrow(cofactor[1], p.v[1].v) +
         MulByNarrow(cofactor[2], p.v[2].v);
}

GridInt AnyNumerator(const TwistGrid& g, int row, const PointOnGrid& p) {
  if (!g.narrow) return Numerator(g.cofactors + 3 * row, p);
  if (kNarrowProductsPay && p.width <= 31)
    return NarrowestNumerator(g.narrow_cofactors + 3 * row, p);
  return NarrowNumerator(g.narrow_cofactors + 3 * row, p);
}
[[gnu::noinline]] GridInt OutOfLineNumerator(const TwistGrid& g, int row, const PointOnGrid& p) {
  return AnyNumerator(g, row, p);
}

// Where products are formed from halves, the flights' points are narrow
// enough for 64-bit sums (numerator_halves.h); the other forms are kept out
// of line, so that this one takes none of their registers.
GridInt NumeratorOf(const TwistGrid& g, int row, const PointOnGrid& p) {
  if (!kNarrowProductsPay) return AnyNumerator(g, row, p);
  if (g.narrow && p.width <= numerator_halves::kWidestPoint)
    return numerator_halves::NumeratorFromHalves(g.cofactor_high + 3 * row,
                                                 g.cofactor_low + 3 * row, p.v);
  return OutOfLineNumerator(g, row, p);
}

// The numerator's leading 32 bits when it is at least 2^clear_field in the
// binary64 exponent field's terms, and its quotient by det between 2^-99
// and 2^99: a binade inside what the pixel estimate takes, for the rounded
// sum, which may lie in the next.
bool ClearTop(GridInt v, int place, int clear_field, const F64Divisor& det, NumeratorTop& n) {
  if (v == 0) return false;
  const GridLeading leading = LeadingOf(v);
  n.negative = leading.negative;
  const int width = leading.dropped + 64;
  n.top = static_cast<uint32_t>(leading.top >> 32);
  n.exp = place + width - 32;
  const int field = place + width + 1022;
  return field >= clear_field && static_cast<unsigned>(field - det.r.exp + 98) <= 2 * 98;
}

// Q with zoom + 2^13 < 2^Q: zoom is below 2^(exp - 1022).
int ZoomBits(const F64Divisor& zoom) { return std::max(zoom.r.exp - 1022, 13) + 1; }

}  // namespace

namespace {

void PrepareWideCofactors(TwistGrid& g) {
  CrossOnGrid(g.m + 3, g.m + 6, g.cofactors);
  CrossOnGrid(g.m + 6, g.m, g.cofactors + 3);
  CrossOnGrid(g.m, g.m + 3, g.cofactors + 6);
  for (int i = 0; i < 9; ++i) g.narrow_cofactors[i] = static_cast<int64_t>(g.cofactors[i]);
}

// Where products are formed from halves: the narrow cofactors in 64 bits
// and their halves, once a view, so that no numerator splits them.
void PrepareNarrowCofactors(TwistGrid& g) {
  NarrowCrossOnGrid(g.m + 3, g.m + 6, g.narrow_cofactors);
  NarrowCrossOnGrid(g.m + 6, g.m, g.narrow_cofactors + 3);
  NarrowCrossOnGrid(g.m, g.m + 3, g.narrow_cofactors + 6);
  for (int i = 0; i < 9; ++i) {
    const numerator_halves::CofactorHalves h =
        numerator_halves::SplitCofactor(g.narrow_cofactors[i]);
    g.cofactor_high[i] = h.high;
    g.cofactor_low[i] = h.low;
  }
}

}  // namespace

void PrepareExactCofactors(TwistGrid& g) {
  g.narrow = g.width_m <= numerator_halves::kWidestBasis;
  if (kNarrowProductsPay && g.narrow)
    PrepareNarrowCofactors(g);
  else
    PrepareWideCofactors(g);
}

ExactPixel PixelOfExactNumerators(const PointOnGrid& p, const TwistFactors& f,
                                  const F64Divisor& zoom, bool stop_behind, ScreenPoint& s) {
  const TwistGrid& g = f.grid;
  if (!softfloat_detail::IsNormalExp(f.det.r.exp)) return ExactPixel::kLeft;
  const int place = 2 * g.place + p.place;
  // The exponent field of D = 2^(2 width_m + width_p - 48) grid units.
  const int error_field = place + 2 * g.width_m + p.width - 48 + 1023;
  NumeratorTop x, y, z;
  if (!ClearTop(NumeratorOf(g, 2, p), place, error_field + ZoomBits(zoom) + 12, f.det, z))
    return ExactPixel::kLeft;
  if (stop_behind && z.negative != (f.det.r.sign != 0)) return ExactPixel::kBehind;
  if (!ClearTop(NumeratorOf(g, 0, p), place, error_field + 2, f.det, x) ||
      !ClearTop(NumeratorOf(g, 1, p), place, error_field + 2, f.det, y) ||
      !PixelOfNumeratorTops(x, y, z, zoom, s))
    return ExactPixel::kLeft;
  return ExactPixel::kPixel;
}

#endif
