#include "sim/geometry/twist_grid.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

#include "numeric/constants.h"
#include "sim/geometry/exact_numerators.h"
#include "sim/geometry/pixel_estimate.h"
#include "sim/geometry/short_grid.h"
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

// Where products are formed from halves, the basis as the short forms take
// it when it and a, b and c are narrow enough.
void PrepareShortBasis(TwistGrid& g) {
  g.short_basis = kNarrowProductsPay && g.width_m <= short_grid::kWidestOperand &&
                  g.width_abc <= short_grid::kWidestFactor;
  if (!g.short_basis) return;
  for (int i = 0; i < 9; ++i) g.short_m[i] = short_grid::ShortWide{g.m[i].v};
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
  PrepareShortBasis(g);
}

PointOnGrid PreparePointOnGrid(const Vector3& p) {
  PointOnGrid g;
  const uint32_t bits[3] = {p.x.bits, p.y.bits, p.z.bits};
  g.usable = ThreeOnGridF32(bits, kWidestOperand, g.v, g.place, g.width);
  return g;
}

namespace {

bool PointFitsGrid(const PointOnGrid& p, const TwistGrid& g) {
  return g.usable && p.usable && FitsGrid(g, p.width);
}

// The depth and across sums of a point with one form of the grid's
// operands, the difference of the depth's first term formed once:
// rounding to nearest, ties to even, is symmetric, so the across sum's
// py m5 - m4 pz is the negated m4 pz - py m5, and on the grid a zero has no
// sign to tell the two apart.
template <class Wide, class Exact>
class SumsOnGrid {
 public:
  SumsOnGrid(const Wide* p, const Wide* m, const TwistGrid& g)
      : g_(g), m_(m), t_(TwistTermsFrom<Wide, Exact, GridValue>(p[0], p[1], p[2], m)) {
    difference_ = t_.m4_pz - t_.py_m5;
    depth_ = TwistDepthFrom(t_, m, g.c, difference_);
  }
  GridValue Depth() const { return depth_; }
  void Across(GridValue& x, GridValue& y) const {
    TwistAcrossFrom(t_, m_, g_.a, g_.b, GridValue{-difference_.v}, x, y);
  }

 private:
  const TwistGrid& g_;
  const Wide* m_;
  TwistTermsOf<Wide, Exact, GridValue> t_;
  GridValue difference_;  // m4 pz - py m5
  GridValue depth_;
};

using WideSums = SumsOnGrid<GridWide, GridExact>;
using ShortSums = SumsOnGrid<short_grid::ShortWide, short_grid::ShortExact>;

// Where products are formed from halves, a point narrow enough for the
// short forms (short_grid.h) with a basis that is.
bool ShortOperands(const PointOnGrid& p, const TwistGrid& g) {
  return kNarrowProductsPay && g.short_basis && p.width <= short_grid::kWidestOperand;
}
ShortSums ShortSumsOf(const PointOnGrid& p, const TwistGrid& g) {
  const short_grid::ShortWide v[3] = {{p.v[0].v}, {p.v[1].v}, {p.v[2].v}};
  return ShortSums(v, g.short_m, g);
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

// TwistOnGrid from the sums; the place of the sums: products of a basis
// value, a basis value and a point value.
template <class Sums>
GridTwist TwistFromSums(const Sums& sums, int sum_place, const F64Divisor& det, bool stop_behind,
                        Vector3& out) {
  const GridValue depth = sums.Depth();
  if (depth.v == 0) return GridTwist::kDeclined;
  out.z = Coordinate(depth, sum_place, det);
  if (stop_behind && F64(out.z) < kZero) return GridTwist::kBehind;
  GridValue across_x, across_y;
  sums.Across(across_x, across_y);
  if (across_x.v == 0 || across_y.v == 0) return GridTwist::kDeclined;
  out.x = Coordinate(across_x, sum_place, det);
  out.y = Coordinate(across_y, sum_place, det);
  return GridTwist::kDone;
}

// ProjectOnGrid from the sums, once the exact numerators have left it.
template <class Sums>
GridProjection ProjectFromSums(const Sums& sums, int sum_place, const TwistFactors& f,
                               const F64Divisor& zoom, bool stop_behind, Vector3& out,
                               ScreenPoint& s) {
  const GridValue depth = sums.Depth();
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
  sums.Across(across_x, across_y);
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

}  // namespace

GridTwist TwistOnGrid(const Vector3& p, const TwistFactors& f, bool stop_behind, Vector3& out) {
  const TwistGrid& g = f.grid;
  const PointOnGrid q = PreparePointOnGrid(p);
  if (!PointFitsGrid(q, g)) return GridTwist::kDeclined;
  const int sum_place = 2 * g.place + q.place;
  if (ShortOperands(q, g))
    return TwistFromSums(ShortSumsOf(q, g), sum_place, f.det, stop_behind, out);
  return TwistFromSums(WideSums(q.v, g.m, g), sum_place, f.det, stop_behind, out);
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
  const int sum_place = 2 * g.place + p.place;
  if (ShortOperands(p, g))
    return ProjectFromSums(ShortSumsOf(p, g), sum_place, f, zoom, stop_behind, out, s);
  return ProjectFromSums(WideSums(p.v, g.m, g), sum_place, f, zoom, stop_behind, out, s);
}

#endif
