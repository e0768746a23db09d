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

#include "sim/display/device/device_state.h"
#include "sim/display/device/raster.h"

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
  e.q_step = FloorDiv(2 * dx, e.d);
  const int64_t r_two_dx = 2 * dx - e.q_step * e.d;  // 2 dx = q_step d + r_two_dx
  e.r_step = e.d - r_two_dx;                         // so that q_step + 1 and this step n exactly
  if (e.y_first == top.y) {
    // n = dx, and ceil(dx / d) follows from the division of 2 dx: half of
    // q_step, rounded up, plus one when q_step is even and d does not
    // divide 2 dx.
    const int64_t round_up = (e.q_step & 1) != 0 ? 1 : 2 * (r_two_dx != 0);
    e.q = (e.q_step + round_up) >> 1;
    e.r = e.q * e.d - dx;
  } else {
    SetCeilQuotient(e, (2 * (int64_t{e.y_first} - top.y) + 1) * dx);
  }
  return true;
}

// The first pixel whose centre is at or right of the crossing: the least x
// with 2 x + 1 >= 2 x0 + q.
int64_t FirstPixelRightOf(const Edge& e) { return e.x0 + (e.q >> 1); }

void StepRow(Edge& e) {
  // n grows by 2 dx = (q_step + 1) d - r_step; keep 0 <= r < d.  Masks, not
  // branches: whether a row borrows follows no pattern a predictor learns.
  const int64_t over = e.r + e.r_step - e.d;  // r - d + r_step, in [-d, d)
  const int64_t no_borrow = over >> 63;       // all ones when over < 0
  e.r = over + (e.d & no_borrow);
  e.q += e.q_step + (no_borrow & 1);
}

// More vertices than this are not drawn: polygons here are small and the
// edge list lives on the stack.
constexpr int kMaxVertices = 256;

template <typename T>
void InsertSorted(T* values, int count, T value) {
  int k = count;
  for (; k > 0 && values[k - 1] > value; --k) values[k] = values[k - 1];
  values[k] = value;
}

// A page row being filled: where it starts.  fillpoly marks the polygon's
// bounding box before filling, so the rows need no marks of their own.
struct Row {
  uint8_t* pixels;
  int y;
  void Next() {
    pixels += kScreenWidth;
    ++y;
  }
};

Row FirstRow(int y) { return Row{&ActivePage().pixel[y][0], y}; }

// Pixels from the crossing at left up to the one before right.
inline void FillBetween(const Row& row, int64_t left, int64_t right, uint8_t colour) {
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, kScreenWidth);
  if (left >= right) return;
  raster_detail::FillBytes(row.pixels + left, static_cast<int>(right - left), colour);
}

// Rows y_top..y_bottom crossed by exactly the two edges a and b: no sorting
// needed beyond telling which one is on the left.  The edges are stepped in
// local copies, which the compiler can keep in registers.
void FillTwoEdgeBand(Edge& a_edge, Edge& b_edge, int y_top, int y_bottom, uint8_t colour) {
  Edge a = a_edge, b = b_edge;
  for (Row row = FirstRow(y_top); row.y <= y_bottom; row.Next()) {
    const int64_t xa = FirstPixelRightOf(a), xb = FirstPixelRightOf(b);
    FillBetween(row, std::min(xa, xb), std::max(xa, xb), colour);
    StepRow(a);
    StepRow(b);
  }
  a_edge = a;
  b_edge = b;
}

// Rows y_top..y_bottom crossed by the edges active[0 .. count - 1]: sort the
// crossings of each row and fill between the first and second, the third
// and fourth, and so on.
void FillBand(Edge* edges, const int* active, int count, int y_top, int y_bottom, uint8_t colour) {
  int64_t crossings[kMaxVertices];
  for (Row row = FirstRow(y_top); row.y <= y_bottom; row.Next()) {
    for (int k = 0; k < count; ++k) {
      Edge& e = edges[active[k]];
      InsertSorted(crossings, k, FirstPixelRightOf(e));
      StepRow(e);
    }
    for (int k = 0; k + 1 < count; k += 2) FillBetween(row, crossings[k], crossings[k + 1], colour);
  }
}

// The rows are cut into bands at every row where an edge starts or ends, so
// that within a band the same edges cross every row.
void FillInside(int count, const ScreenPoint* vertices, uint8_t colour) {
  Edge edges[kMaxVertices];
  int cuts[2 * kMaxVertices];
  int edge_count = 0, cut_count = 0;
  for (int k = 0; k < count; ++k) {
    Edge& e = edges[edge_count];
    if (!MakeEdge(vertices[k], vertices[k + 1 < count ? k + 1 : 0], e)) continue;
    InsertSorted(cuts, cut_count++, e.y_first);
    InsertSorted(cuts, cut_count++, e.y_last + 1);
    ++edge_count;
  }
  int active[kMaxVertices];
  for (int c = 0; c + 1 < cut_count; ++c) {
    const int y_top = cuts[c], y_bottom = cuts[c + 1] - 1;
    if (y_top > y_bottom) continue;
    int active_count = 0;
    for (int k = 0; k < edge_count; ++k) {
      if (edges[k].y_first <= y_top && edges[k].y_last >= y_top) active[active_count++] = k;
    }
    if (active_count == 2) {
      FillTwoEdgeBand(edges[active[0]], edges[active[1]], y_top, y_bottom, colour);
    } else {
      FillBand(edges, active, active_count, y_top, y_bottom, colour);
    }
  }
}

void DrawOutline(int count, const ScreenPoint* vertices, int colour) {
  for (int k = 0; k < count; ++k) {
    const ScreenPoint& a = vertices[k];
    const ScreenPoint& b = vertices[k + 1 < count ? k + 1 : 0];
    PlotLineInMarkedArea(a.x, a.y, b.x, b.y, colour);
  }
}

// Every pixel of the inside and of the outline lies in the vertices'
// bounding box: marking it once spares the rows and the edges their marks.
void MarkBoundingBox(int count, const ScreenPoint* vertices) {
  int left = vertices[0].x, right = left, top = vertices[0].y, bottom = top;
  for (int k = 1; k < count; ++k) {
    left = std::min<int>(left, vertices[k].x);
    right = std::max<int>(right, vertices[k].x);
    top = std::min<int>(top, vertices[k].y);
    bottom = std::max<int>(bottom, vertices[k].y);
  }
  MarkBox(left, top, right, bottom);
}

}  // namespace

void fillpoly(int count, const ScreenPoint* vertices) {
  if (count <= 0 || vertices == nullptr) return;
  count = std::min(count, kMaxVertices);
  MarkBoundingBox(count, vertices);
  FillInside(count, vertices, static_cast<uint8_t>(Device().fill_colour));
  DrawOutline(count, vertices, Device().colour);
}
