// The device's memory and drawing state, shared by the drawing operations.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sim/display/device/graphics.h"

// The columns of one page row drawn since the page was last cleared, both
// ends included; empty when left > right.  Every pixel write widens its
// row's span, so cleardevice need only clear the spans.  A span may also
// take in pixels that were not drawn: those are 0, and clearing them again
// changes nothing.
struct DrawnSpan {
  int16_t left, right;
};
constexpr int kRowWords = (kScreenHeight + 63) / 64;
struct DrawnSpans {
  // Bit y % 64 of word y / 64 is set when row y's span may be non-empty, so
  // that a clear visits only those rows.
  uint64_t marked[kRowWords];
  DrawnSpan row[kScreenHeight];
};

constexpr DrawnSpan kNoSpan = {kScreenWidth, -1};

constexpr DrawnSpans NothingDrawn() {
  DrawnSpans spans{};
  for (DrawnSpan& span : spans.row) span = kNoSpan;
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

// Clears what was drawn on page since its last clear and empties its spans:
// the whole page is blank afterwards, touching only the bytes drawn on.
void ClearPage(Page& page, DrawnSpans& spans);

// The one device; reached inline because every pixel write goes through it.
extern DeviceState the_device;
inline DeviceState& Device() { return the_device; }

// The page that drawing goes to, and what has been drawn on it.
inline Page& ActivePage() { return Device().pages[Device().active_page]; }
inline DrawnSpans& ActiveDrawnSpans() { return Device().drawn[Device().active_page]; }

// Notes that rows y_first..y_last (on the page, y_first <= y_last) may have
// drawn spans.
inline void MarkRows(DrawnSpans& spans, int y_first, int y_last) {
  for (int word = y_first >> 6; word <= y_last >> 6; ++word) {
    const int low = std::max(y_first - word * 64, 0);
    const int high = std::min(y_last - word * 64, 63);
    spans.marked[word] |= (~uint64_t{0} >> (63 - high)) & (~uint64_t{0} << low);
  }
}

// Widens row y's span to take in columns left..right, which must be on the
// page; the row must be marked as well.
inline void WidenSpan(DrawnSpans& spans, int y, int left, int right) {
  DrawnSpan span = spans.row[y];  // one load and one store of both ends
  span.left = static_cast<int16_t>(std::min<int>(span.left, left));
  span.right = static_cast<int16_t>(std::max<int>(span.right, right));
  spans.row[y] = span;
}

// Marks row y of the active page and widens its span to take in columns
// left..right, which must be on the page.
inline void MarkDrawn(DrawnSpans& spans, int y, int left, int right) {
  spans.marked[y >> 6] |= uint64_t{1} << (y & 63);
  WidenSpan(spans, y, left, right);
}
inline void MarkDrawn(int y, int left, int right) { MarkDrawn(ActiveDrawnSpans(), y, left, right); }
