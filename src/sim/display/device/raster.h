// Clipped pixel primitives on the active page, used by the drawing
// operations.  Every write goes through these, so nothing lands off the page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "sim/display/device/device_state.h"

namespace raster_detail {

template <typename Word>
inline void Store(uint8_t* p, uint8_t colour) {
  const Word pattern = static_cast<Word>(0x0101010101010101ull * colour);
  std::memcpy(p, &pattern, sizeof pattern);
}

// count bytes from p.  Spans are mostly short, where a few word stores (the
// last one overlapping) beat a call to memset and its start-up cost.
inline void FillBytes(uint8_t* p, int count, uint8_t colour) {
  if (count >= 256) {
    std::memset(p, colour, static_cast<size_t>(count));
  } else if (count >= 8) {
    for (int done = 0; done < count - 8; done += 8) Store<uint64_t>(p + done, colour);
    Store<uint64_t>(p + count - 8, colour);
  } else if (count >= 4) {
    Store<uint32_t>(p, colour);
    Store<uint32_t>(p + count - 4, colour);
  } else if (count >= 2) {
    Store<uint16_t>(p, colour);
    Store<uint16_t>(p + count - 2, colour);
  } else if (count == 1) {
    *p = colour;
  }
}

}  // namespace raster_detail

// Whether a drawing operation widens the drawn spans by what it draws, or
// its caller has already marked a box that holds all of it.
enum class Marks { kWidenSpans, kAlreadyMarked };

// Pixels x_left..x_right (both included) of row y; the part off the page is
// dropped, and nothing is drawn when x_left > x_right.
template <Marks kMarks = Marks::kWidenSpans>
inline void FillSpan(int y, int x_left, int x_right, int colour) {
  if (y < 0 || y >= kScreenHeight) return;
  const int left = std::max(x_left, 0);
  const int right = std::min(x_right, kScreenWidth - 1);
  if (left > right) return;
  if constexpr (kMarks == Marks::kWidenSpans) MarkDrawn(y, left, right);
  raster_detail::FillBytes(&ActivePage().pixel[y][left], right - left + 1,
                           static_cast<uint8_t>(colour));
}

// Marks rows top..bottom with columns left..right, clipped to the page: for
// an operation that draws only inside that box.
inline void MarkBox(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const int x_left = static_cast<int>(std::max<int64_t>(left, 0));
  const int x_right = static_cast<int>(std::min<int64_t>(right, kScreenWidth - 1));
  const int y_top = static_cast<int>(std::max<int64_t>(top, 0));
  const int y_bottom = static_cast<int>(std::min<int64_t>(bottom, kScreenHeight - 1));
  if (x_left > x_right || y_top > y_bottom) return;
  DrawnSpans& spans = ActiveDrawnSpans();
  MarkRows(spans, y_top, y_bottom);
  for (int y = y_top; y <= y_bottom; ++y) WidenSpan(spans, y, x_left, x_right);
}

// The line from (x1, y1) to (x2, y2), both ends included; exactly the pixels
// of the whole line that lie on the page, for any int endpoints.
void PlotLine(int x1, int y1, int x2, int y2, int colour);
// The same line, drawn inside a box that MarkBox has marked.
void PlotLineInMarkedArea(int x1, int y1, int x2, int y2, int colour);
