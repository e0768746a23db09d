#include <algorithm>
#include <cstdint>

#include "sim/display/device/device_state.h"
#include "sim/display/device/raster.h"

void bar(int left, int top, int right, int bottom) {
  const int x_left = std::max(std::min(left, right), 0);
  const int x_right = std::min(std::max(left, right), kScreenWidth - 1);
  const int y_top = std::max(std::min(top, bottom), 0);
  const int y_bottom = std::min(std::max(top, bottom), kScreenHeight - 1);
  if (x_left > x_right || y_top > y_bottom) return;
  // The clipping is the same on every row: the rows are marked at once and
  // filled with the same count.
  DrawnSpans& spans = ActiveDrawnSpans();
  MarkRows(spans, y_top, y_bottom);
  const auto colour = static_cast<uint8_t>(Device().fill_colour);
  const int count = x_right - x_left + 1;
  uint8_t* p = &ActivePage().pixel[y_top][x_left];
  for (int y = y_top; y <= y_bottom; ++y, p += kScreenWidth) {
    WidenSpan(spans, y, x_left, x_right);
    raster_detail::FillBytes(p, count, colour);
  }
}
