// Lines by Bresenham's rule, clipped by finding the first and last step that
// lands on the page instead of moving the end points, so a clipped line has
// exactly the pixels of the whole line that are on the page.
//
// A line is walked along its major axis (the one with the larger extent),
// from its lower end: step i = 0 .. length moves the major coordinate by i
// and the minor one by offset(i) = floor((2 i rise + length) / (2 length)),
// i * rise / length rounded half up.  Drawing a line in either direction
// gives the same pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sim/display/device/device_state.h"
#include "sim/display/device/raster.h"

namespace {

// Wide enough for every intermediate product of 32-bit end points.
using Wide = __int128;

struct Walk {
  int64_t major0, minor0;  // the start point
  int64_t length;          // extent along the major axis
  int64_t rise;            // extent along the minor axis, <= length
  int minor_sign;          // direction of the minor axis, +1 or -1
};

Wide CeilDiv(Wide num, Wide den) { return num >= 0 ? (num + den - 1) / den : num / den; }

// The first step whose offset is at least m (length + 1 when none is).
Wide FirstStepReaching(const Walk& w, int64_t m) {
  if (m <= 0) return 0;
  if (w.rise == 0) return w.length + 1;
  return CeilDiv(Wide{2} * w.length * m - w.length, Wide{2} * w.rise);
}

// The last step whose offset is at most m (-1 when none is).
Wide LastStepWithin(const Walk& w, int64_t m) {
  if (m < 0) return -1;
  if (w.rise == 0) return w.length;
  return CeilDiv(Wide{2} * w.length * (m + 1) - w.length, Wide{2} * w.rise) - 1;
}

struct StepRange {
  int64_t first, last;  // empty when first > last
};

bool StartsAndEndsOnPage(const Walk& w, int64_t major_limit, int64_t minor_limit) {
  const int64_t minor_end = w.minor0 + w.minor_sign * w.rise;
  return w.major0 >= 0 && w.major0 + w.length < major_limit && w.minor0 >= 0 &&
         w.minor0 < minor_limit && minor_end >= 0 && minor_end < minor_limit;
}

// The steps of w whose major coordinate is in [0, major_limit) and minor
// one in [0, minor_limit).  Both coordinates move monotonically, so these
// steps are one run.
StepRange StepsOnPage(const Walk& w, int64_t major_limit, int64_t minor_limit) {
  if (StartsAndEndsOnPage(w, major_limit, minor_limit)) return {0, w.length};
  Wide first = std::max<Wide>(0, -w.major0);
  Wide last = std::min<Wide>(w.length, major_limit - 1 - w.major0);
  const int64_t low = w.minor_sign > 0 ? -w.minor0 : w.minor0 - (minor_limit - 1);
  const int64_t high = w.minor_sign > 0 ? minor_limit - 1 - w.minor0 : w.minor0;
  first = std::max(first, FirstStepReaching(w, low));
  last = std::min(last, LastStepWithin(w, high));
  if (first > last) return {1, 0};
  return {static_cast<int64_t>(first), static_cast<int64_t>(last)};
}

// A shallow walk: one pixel a column.  Each row's last column is noted as
// the walk goes, without a load or a branch; a row's first column is one
// past the last of the row before it, so one pass over the rows afterwards
// marks each row once.
template <Marks kMarks>
void DrawShallowWalk(const Walk& w, int64_t x, int64_t steps, int y, int64_t excess,
                     uint8_t colour) {
  const int64_t period = 2 * w.length, rise2 = 2 * w.rise;
  const int first_y = y;
  const int first_x = static_cast<int>(x);
  int16_t last_x_of_row[kScreenHeight];
  uint8_t* p = &ActivePage().pixel[y][x];
  const ptrdiff_t carry_step = 1 + ptrdiff_t{kScreenWidth} * w.minor_sign;
  for (int64_t n = steps; n > 0; --n, ++x) {
    *p = colour;
    if constexpr (kMarks == Marks::kWidenSpans) last_x_of_row[y] = static_cast<int16_t>(x);
    excess += rise2;
    const bool carry = excess >= 0;
    p += carry ? carry_step : 1;
    y += carry ? w.minor_sign : 0;
    excess -= carry ? period : 0;
  }
  *p = colour;
  if constexpr (kMarks == Marks::kAlreadyMarked) return;
  last_x_of_row[y] = static_cast<int16_t>(x);
  DrawnSpans& spans = ActiveDrawnSpans();
  MarkRows(spans, std::min(first_y, y), std::max(first_y, y));
  int left = first_x;
  for (int row = first_y;; row += w.minor_sign) {
    const int right = last_x_of_row[row];
    WidenSpan(spans, row, left, right);
    if (row == y) break;
    left = right + 1;
  }
}

// A steep walk: one pixel a row, marked as it is drawn.
template <Marks kMarks>
void DrawSteepWalk(const Walk& w, int64_t y, int64_t steps, int x, int64_t excess, uint8_t colour) {
  const int64_t period = 2 * w.length, rise2 = 2 * w.rise;
  DrawnSpans& spans = ActiveDrawnSpans();
  if constexpr (kMarks == Marks::kWidenSpans) {
    MarkRows(spans, static_cast<int>(y), static_cast<int>(y + steps));
  }
  uint8_t* p = &ActivePage().pixel[y][x];
  for (int64_t n = steps; n >= 0; --n, ++y) {
    *p = colour;
    if constexpr (kMarks == Marks::kWidenSpans) WidenSpan(spans, static_cast<int>(y), x, x);
    excess += rise2;
    const bool carry = excess >= 0;
    p += carry ? kScreenWidth + w.minor_sign : kScreenWidth;
    x += carry ? w.minor_sign : 0;
    excess -= carry ? period : 0;
  }
}

// Draws the steps of w that are on the page; x_major tells which axis is
// which.
template <Marks kMarks>
void DrawWalk(const Walk& w, bool x_major, uint8_t colour) {
  const int64_t major_limit = x_major ? kScreenWidth : kScreenHeight;
  const int64_t minor_limit = x_major ? kScreenHeight : kScreenWidth;
  const StepRange steps = StepsOnPage(w, major_limit, minor_limit);
  if (steps.first > steps.last) return;

  const int64_t period = 2 * w.length;
  int64_t offset = 0, remainder = w.length;
  if (steps.first > 0) {
    const Wide numerator = Wide{2} * steps.first * w.rise + w.length;
    offset = static_cast<int64_t>(numerator / period);
    remainder = static_cast<int64_t>(numerator % period);
  }
  // The remainder less one period, so that a carry is just its sign.
  const int64_t excess = remainder - period;
  const int64_t major = w.major0 + steps.first;
  const int minor = static_cast<int>(w.minor0 + w.minor_sign * offset);
  const int64_t count = steps.last - steps.first;
  if (x_major) {
    DrawShallowWalk<kMarks>(w, major, count, minor, excess, colour);
  } else {
    DrawSteepWalk<kMarks>(w, major, count, minor, excess, colour);
  }
}

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

bool IsOnPage(int x, int y) {
  return static_cast<unsigned>(x) < kScreenWidth && static_cast<unsigned>(y) < kScreenHeight;
}

template <Marks kMarks>
void PlotLineMarking(int x1, int y1, int x2, int y2, int colour) {
  const uint8_t pixel = static_cast<uint8_t>(colour);
  if (y1 == y2) {
    FillSpan<kMarks>(y1, std::min(x1, x2), std::max(x1, x2), pixel);
    return;
  }
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  // Most lines start and end on the page: they need no clipping, and their
  // walk starts at step 0.
  const bool on_page = IsOnPage(x1, y1) && IsOnPage(x2, y2);
  if (Abs(dx) >= Abs(dy)) {
    const bool forward = dx >= 0;
    const Walk w = {forward ? x1 : x2, forward ? y1 : y2, Abs(dx), Abs(dy),
                    (dy >= 0) == forward ? 1 : -1};
    if (on_page) {
      DrawShallowWalk<kMarks>(w, w.major0, w.length, static_cast<int>(w.minor0), -w.length, pixel);
    } else {
      DrawWalk<kMarks>(w, true, pixel);
    }
  } else {
    const bool forward = dy >= 0;
    const Walk w = {forward ? y1 : y2, forward ? x1 : x2, Abs(dy), Abs(dx),
                    (dx >= 0) == forward ? 1 : -1};
    if (on_page) {
      DrawSteepWalk<kMarks>(w, w.major0, w.length, static_cast<int>(w.minor0), -w.length, pixel);
    } else {
      DrawWalk<kMarks>(w, false, pixel);
    }
  }
}

}  // namespace

void PlotLine(int x1, int y1, int x2, int y2, int colour) {
  PlotLineMarking<Marks::kWidenSpans>(x1, y1, x2, y2, colour);
}

void PlotLineInMarkedArea(int x1, int y1, int x2, int y2, int colour) {
  PlotLineMarking<Marks::kAlreadyMarked>(x1, y1, x2, y2, colour);
}

void line(int x1, int y1, int x2, int y2) { PlotLine(x1, y1, x2, y2, Device().colour); }
