/*
 * Outlines a box with four lines that share corner pixels; swapped edges give the same outline.
 */
#include "sim/display/device/device_state.h"
#include "sim/display/device/raster.h"

void rectangle(int left, int top, int right, int bottom) {
  const int colour = Device().colour;
  PlotLine(left, top, right, top, colour);
  PlotLine(left, bottom, right, bottom, colour);
  PlotLine(left, top, left, bottom, colour);
  PlotLine(right, top, right, bottom, colour);
}
