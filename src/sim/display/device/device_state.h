// The device's memory and drawing state, shared by the drawing operations.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sim/display/device/graphics.h"

// The columns of one page row drawn since the page was last cleared, both
// ends included; empty when left > right.  Every pixel write widens its
// row's span, so cleardevice need only clear the spans.
struct DrawnSpan {
  int16_t left, right;
};
struct DrawnSpans {
  DrawnSpan row[kScreenHeight];
};

constexpr DrawnSpans NothingDrawn() {
  DrawnSpans spans{};
  for (DrawnSpan& span : spans.row) span = {kScreenWidth, -1};
  return spans;
}

struct DeviceState {
  alignas(64) Page pages[kPageCount];
  DrawnSpans drawn[kPageCount];
  int active_page;
  int visual_page;
  int background_colour;
  int colour;
  int fill_colour;
  int graph_result;
};

// The one device; reached inline because every pixel write goes through it.
extern DeviceState the_device;
inline DeviceState& Device() { return the_device; }

// The page that drawing goes to, and what has been drawn on it.
inline Page& ActivePage() { return Device().pages[Device().active_page]; }
inline DrawnSpans& ActiveDrawnSpans() { return Device().drawn[Device().active_page]; }

// Widens row y's span of the active page to take in columns left..right,
// which must be on the page.
inline void MarkDrawn(DrawnSpans& spans, int y, int left, int right) {
  DrawnSpan& span = spans.row[y];
  span.left = static_cast<int16_t>(std::min<int>(span.left, left));
  span.right = static_cast<int16_t>(std::max<int>(span.right, right));
}
inline void MarkDrawn(int y, int left, int right) { MarkDrawn(ActiveDrawnSpans(), y, left, right); }
