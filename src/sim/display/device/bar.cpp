#include <algorithm>

#include "sim/display/device/device_state.h"
#include "sim/display/device/raster.h"

void bar(int left, int top, int right, int bottom) {
  const int x_left = std::min(left, right);
  const int x_right = std::max(left, right);
  const int y_top = std::max(std::min(top, bottom), 0);
  const int y_bottom = std::min(std::max(top, bottom), kScreenHeight - 1);
  const int colour = Device().fill_colour;
  for (int y = y_top; y <= y_bottom; ++y) FillSpan(y, x_left, x_right, colour);
}
