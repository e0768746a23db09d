#include "sim/flight/place_on_grid.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

namespace {

// Operands below 2^62 on their grids; the products below 2^124, so the
// sums of three of them and the position stay below 2^127.
constexpr int kWidestOperand = 62;
constexpr int kWidestProduct = 124;

// Three values on the grid of the finest of them, and the widest one's
// width there; false when they do not fit or are all zero.
bool ThreeOnGrid(F32 x, F32 y, F32 z, GridWide (&out)[3], int& place, int& width) {
  GridParts p[3];
  if (!PartsOf(x, p[0]) || !PartsOf(y, p[1]) || !PartsOf(z, p[2])) return false;
  place = std::min({LowestPlace(p[0]), LowestPlace(p[1]), LowestPlace(p[2])});
  if (place == kGridAnyPlace) return false;
  width = std::max({WidthOnGrid(p[0], place), WidthOnGrid(p[1], place), WidthOnGrid(p[2], place)});
  if (width > kWidestOperand) return false;
  for (int i = 0; i < 3; ++i) out[i] = OnGrid(p[i], place);
  return true;
}

}  // namespace

void PreparePlacementGrid(const Vector3& right, const Vector3& forward, const Vector3& up,
                          const Vector3& at, PlacementGrid& g) {
  const F32 axes[3][3] = {
      {right.x, forward.x, up.x}, {right.y, forward.y, up.y}, {right.z, forward.z, up.z}};
  const F32 position[3] = {at.x, at.y, at.z};
  for (int c = 0; c < 3; ++c) {
    g.usable[c] = ThreeOnGrid(axes[c][0], axes[c][1], axes[c][2], g.axes[c], g.axes_place[c],
                              g.axes_width[c]) &&
                  PartsOf(position[c], g.position[c]);
    if (g.usable[c]) g.position_place[c] = LowestPlace(g.position[c]);
  }
}

BodyOnGrid PrepareBody(const Vector3& point) {
  BodyOnGrid b;
  b.usable = ThreeOnGrid(point.x, point.y, point.z, b.v, b.place, b.width);
  return b;
}

bool PlaceOnGrid(const BodyOnGrid& body, const PlacementGrid& g, int component, F32& out) {
  if (!body.usable || !g.usable[component]) return false;
  // The products lie on 2^place; a position with a finer last place, or
  // too wide on it, is declined.
  const int place = body.place + g.axes_place[component];
  const GridParts& position = g.position[component];
  if (g.position_place[component] < place ||
      body.width + g.axes_width[component] > kWidestProduct ||
      WidthOnGrid(position, place) > kWidestOperand)
    return false;
  const GridWide* a = g.axes[component];
  // A product of two binary32 values and a binary32 value are binary64
  // values as they are: added without a rounding of their own.
  const GridValue third{(body.v[2] * a[2]).v};
  const GridValue at{OnGrid(position, place).v};
  const GridValue sum = (body.v[0] * a[0] + body.v[1] * a[1]) + third + at;
  if (sum.v == 0) return false;
  out = ToF32(FromGrid(sum, place));
  return true;
}

#endif
