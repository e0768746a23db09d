// Filled polygons by scan lines with the even-odd rule: a pixel is inside
// when its centre (x + 1/2, y + 1/2) is, that is when a ray from the centre
// crosses the edges an odd number of times.  Self-intersecting polygons thus
// get their overlaps left open, and degenerate ones (fewer than three
// vertices, all collinear) have no inside.  The outline, every edge and the
// closing one, is then drawn over the inside in the current colour.
//
// All arithmetic is exact: each edge keeps, row by row, the first pixel
// whose centre is at or right of the edge's crossing of the row's centre
// line, stepped with a quotient and remainder rather than divided per row.
#include <algorithm>
#include <cstdint>

#include "display/device/device_state.h"
#include "display/device/raster.h"

namespace {

// An edge from (x0, y0) to (x1, y1) with y0 < y1, covering rows y0 .. y1 - 1
// (the rows whose centre line lies between its ends).  On row y it crosses
// the centre line at x0 + n / (2 d), with n = (2 (y - y0) + 1) (x1 - x0) and
// d = y1 - y0; we keep q = ceil(n / d) as q * d - r, 0 <= r < d.
struct Edge {
  int64_t x0;
  int y_first, y_last;  // rows covered, already clipped to the page
  int64_t d;
  int64_t q, r;
  int64_t q_step, r_step;  // n grows by 2 (x1 - x0) each row
};

int64_t FloorDiv(int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }

// Sets q, r for a numerator n.
void SetCeilQuotient(Edge& e, int64_t n) {
  e.q = -FloorDiv(-n, e.d);
  e.r = e.q * e.d - n;
}

// Sets up e for the edge a-b; false when it covers no row of the page.
bool MakeEdge(const ScreenPoint& a, const ScreenPoint& b, Edge& e) {
  if (a.y == b.y) return false;
  const ScreenPoint& top = a.y < b.y ? a : b;
  const ScreenPoint& bottom = a.y < b.y ? b : a;
  e.y_first = std::max<int>(top.y, 0);
  e.y_last = std::min<int>(bottom.y - 1, kScreenHeight - 1);
  if (e.y_first > e.y_last) return false;
  e.x0 = top.x;
  e.d = bottom.y - top.y;
  const int64_t dx = int64_t{bottom.x} - top.x;
  SetCeilQuotient(e, (2 * (int64_t{e.y_first} - top.y) + 1) * dx);
  e.q_step = FloorDiv(2 * dx, e.d);
  e.r_step = e.q_step * e.d + e.d - 2 * dx;  // so that q_step + 1 and this step n exactly
  return true;
}

// The first pixel whose centre is at or right of the crossing: the least x
// with 2 x + 1 >= 2 x0 + q.
int64_t FirstPixelRightOf(const Edge& e) { return e.x0 + (e.q >> 1); }

void StepRow(Edge& e) {
  // n grows by 2 dx = (q_step + 1) d - r_step; keep 0 <= r < d.
  e.q += e.q_step + 1;
  e.r += e.r_step;
  if (e.r >= e.d) {
    e.r -= e.d;
    --e.q;
  }
}

// More vertices than this are not drawn: polygons here are small and the
// edge list lives on the stack.
constexpr int kMaxVertices = 256;

void InsertSorted(int64_t* xs, int count, int64_t x) {
  int k = count;
  for (; k > 0 && xs[k - 1] > x; --k) xs[k] = xs[k - 1];
  xs[k] = x;
}

void FillInside(int count, const ScreenPoint* vertices, int colour) {
  Edge edges[kMaxVertices];
  int edge_count = 0;
  int y_first = kScreenHeight, y_last = -1;
  for (int k = 0; k < count; ++k) {
    Edge& e = edges[edge_count];
    if (!MakeEdge(vertices[k], vertices[(k + 1) % count], e)) continue;
    y_first = std::min(y_first, e.y_first);
    y_last = std::max(y_last, e.y_last);
    ++edge_count;
  }
  int64_t crossings[kMaxVertices];
  for (int y = y_first; y <= y_last; ++y) {
    int crossing_count = 0;
    for (int k = 0; k < edge_count; ++k) {
      Edge& e = edges[k];
      if (y < e.y_first || y > e.y_last) continue;
      InsertSorted(crossings, crossing_count++, FirstPixelRightOf(e));
      StepRow(e);
    }
    for (int k = 0; k + 1 < crossing_count; k += 2) {
      const int64_t left = std::max<int64_t>(crossings[k], 0);
      const int64_t right = std::min<int64_t>(crossings[k + 1] - 1, kScreenWidth - 1);
      if (left <= right) FillSpan(y, static_cast<int>(left), static_cast<int>(right), colour);
    }
  }
}

void DrawOutline(int count, const ScreenPoint* vertices, int colour) {
  for (int k = 0; k < count; ++k) {
    const ScreenPoint& a = vertices[k];
    const ScreenPoint& b = vertices[(k + 1) % count];
    PlotLine(a.x, a.y, b.x, b.y, colour);
  }
}

}  // namespace

void fillpoly(int count, const ScreenPoint* vertices) {
  if (count <= 0 || vertices == nullptr) return;
  count = std::min(count, kMaxVertices);
  FillInside(count, vertices, Device().fill_colour);
  DrawOutline(count, vertices, Device().colour);
}
