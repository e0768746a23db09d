// Filled ellipses: row dy of the ellipse (|dy| <= ry) holds the pixels
// |dx| <= half_width(dy), the largest dx with (dx/rx)^2 + (dy/ry)^2 <= 1.
// The outline is the ellipse's pixels that have a neighbour (left, right,
// above or below) outside it: a closed one-pixel border in the current
// colour around the inside in the fill colour.
#include <algorithm>
#include <cstdint>

#include "sim/display/device/device_state.h"
#include "sim/display/device/raster.h"

namespace {

// Holds rx^2 (ry^2 - dy^2) for radii up to 2^31.
using Wide = unsigned __int128;

uint64_t SquareRootFloor(uint64_t v) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

struct Ellipse {
  int64_t x, y;    // centre
  int64_t rx, ry;  // radii, >= 0
};

// -1 for rows outside the ellipse.
int64_t HalfWidth(const Ellipse& e, int64_t dy) {
  if (dy < -e.ry || dy > e.ry) return -1;
  if (e.ry == 0) return e.rx;
  const Wide rows_left = static_cast<Wide>(e.ry * e.ry - dy * dy);
  const Wide rx2 = static_cast<Wide>(e.rx * e.rx);
  const Wide ry2 = static_cast<Wide>(e.ry * e.ry);
  return static_cast<int64_t>(SquareRootFloor(static_cast<uint64_t>(rx2 * rows_left / ry2)));
}

// Pixels left..right of row y, clipped to the page before they become ints.
void Span(int64_t y, int64_t left, int64_t right, int colour) {
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, kScreenWidth - 1);
  if (left <= right)
    FillSpan(static_cast<int>(y), static_cast<int>(left), static_cast<int>(right), colour);
}

// Row dy: the border pixels outside |dx| <= inner, the inside within it.
void DrawRow(const Ellipse& e, int64_t dy, int outline, int fill) {
  const int64_t half = HalfWidth(e, dy);
  const int64_t inner = std::min({half - 1, HalfWidth(e, dy - 1), HalfWidth(e, dy + 1)});
  const int64_t y = e.y + dy;
  if (inner < 0) {
    Span(y, e.x - half, e.x + half, outline);
    return;
  }
  Span(y, e.x - half, e.x - inner - 1, outline);
  Span(y, e.x - inner, e.x + inner, fill);
  Span(y, e.x + inner + 1, e.x + half, outline);
}

int64_t Magnitude(int v) { return v < 0 ? -int64_t{v} : v; }

}  // namespace

void fillellipse(int x, int y, int x_radius, int y_radius) {
  const Ellipse e = {x, y, Magnitude(x_radius), Magnitude(y_radius)};
  // The rows of the ellipse that are on the page.
  const int64_t dy_first = std::max(-e.y, -e.ry);
  const int64_t dy_last = std::min(kScreenHeight - 1 - e.y, e.ry);
  for (int64_t dy = dy_first; dy <= dy_last; ++dy) {
    DrawRow(e, dy, Device().colour, Device().fill_colour);
  }
}
