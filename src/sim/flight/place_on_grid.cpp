#include "sim/flight/place_on_grid.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

namespace {

// Operands below 2^62 on their grids; the products below 2^124, so the
// sums of three of them and the position stay below 2^127.
constexpr int kWidestOperand = 62;
constexpr int kWidestProduct = 124;

int LowestOf(const GridParts (&p)[3]) {
  return std::min({LowestPlace(p[0]), LowestPlace(p[1]), LowestPlace(p[2])});
}

int WidestOf(const GridParts (&p)[3], int place) {
  return std::max({WidthOnGrid(p[0], place), WidthOnGrid(p[1], place), WidthOnGrid(p[2], place)});
}

}  // namespace

bool PlaceOnGrid(const GridParts (&body)[3], const GridParts (&axes)[3], const GridParts& position,
                 F32& out) {
  const int body_place = LowestOf(body);
  const int axes_place = LowestOf(axes);
  if (body_place == kGridAnyPlace || axes_place == kGridAnyPlace) return false;
  // The products lie on 2^(body_place + axes_place); a position with a
  // finer last place moves the grid down, taken on the axes' side.
  const int place = std::min(body_place + axes_place, LowestPlace(position));
  const int axes_grid = place - body_place;
  const int body_width = WidestOf(body, body_place);
  const int axes_width = WidestOf(axes, axes_grid);
  if (body_width > kWidestOperand || axes_width > kWidestOperand ||
      body_width + axes_width > kWidestProduct || WidthOnGrid(position, place) > kWidestOperand)
    return false;
  GridWide b[3], a[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = OnGrid(body[i], body_place);
    a[i] = OnGrid(axes[i], axes_grid);
  }
  // A product of two binary32 values and a binary32 value are binary64
  // values as they are: added without a rounding of their own.
  const GridValue third{(b[2] * a[2]).v};
  const GridValue at{OnGrid(position, place).v};
  const GridValue sum = (b[0] * a[0] + b[1] * a[1]) + third + at;
  if (sum.v == 0) return false;
  out = ToF32(FromGrid(sum, place));
  return true;
}

#endif
