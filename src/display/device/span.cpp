/*
 * Fills a run of pixels in one row of the active page, clipped to the screen.
 */
#include <algorithm>
#include <cstring>

#include "display/device/device_state.h"
#include "display/device/raster.h"

void FillSpan(int y, int x_left, int x_right, int colour) {
  if (y < 0 || y >= kScreenHeight) return;
  const int left = std::max(x_left, 0);
  const int right = std::min(x_right, kScreenWidth - 1);
  if (left > right) return;
  // Both ends count: columns 3 to 5 take 3 bytes.
  std::memset(&ActivePage().pixel[y][left], colour, static_cast<size_t>(right - left + 1));
}
