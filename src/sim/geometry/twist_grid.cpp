#include "sim/geometry/twist_grid.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

#include "numeric/constants.h"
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
}

GridTwist TwistOnGrid(const Vector3& p, const TwistFactors& f, bool stop_behind, Vector3& out) {
  const TwistGrid& g = f.grid;
  GridParts x, y, z;
  if (!g.usable || !PartsOf(p.x, x) || !PartsOf(p.y, y) || !PartsOf(p.z, z))
    return GridTwist::kDeclined;
  const int place = std::min({LowestPlace(x), LowestPlace(y), LowestPlace(z)});
  if (place == kGridAnyPlace) return GridTwist::kDeclined;
  const int width = std::max({WidthOnGrid(x, place), WidthOnGrid(y, place), WidthOnGrid(z, place)});
  if (!FitsGrid(g, width)) return GridTwist::kDeclined;

  const auto t = TwistTermsFrom<GridWide, GridExact, GridValue>(OnGrid(x, place), OnGrid(y, place),
                                                                OnGrid(z, place), g.m);
  const GridValue depth = TwistDepthSum(t, g.m, g.c);
  if (depth.v == 0) return GridTwist::kDeclined;
  // Products of a basis value, a basis value and a point value.
  const int sum_place = 2 * g.place + place;
  out.z = Coordinate(depth, sum_place, f.det);
  if (stop_behind && F64(out.z) < kZero) return GridTwist::kBehind;
  GridValue across_x, across_y;
  TwistAcrossSums(t, g.m, g.a, g.b, across_x, across_y);
  if (across_x.v == 0 || across_y.v == 0) return GridTwist::kDeclined;
  out.x = Coordinate(across_x, sum_place, f.det);
  out.y = Coordinate(across_y, sum_place, f.det);
  return GridTwist::kDone;
}

#endif
