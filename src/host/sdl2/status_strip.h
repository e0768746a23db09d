// The status line as a strip of pixels below the picture: rows of text in
// the 8 x 8 font (two, and a third for a lesson), 640 pixels wide like the
// page, scaled with it.
#pragma once

#include <cstdint>

struct StatusLine;

constexpr int kStripWidth = 640;
// Each row is 8 pixels high with 4 above it, and 4 below the last.
constexpr int kStripRowPitch = 12;
constexpr int kStripMostRows = 3;
constexpr int StripHeight(int rows) { return rows * kStripRowPitch + 4; }
constexpr int kStripHeight = StripHeight(kStripMostRows);

// Colour numbers of the 16-colour palette (0 is black here, not the
// picture's background).
struct StripPixels {
  uint8_t pixel[kStripHeight][kStripWidth];
};

// The rows of status drawn into strip: the state (red when crashed), the
// figures, the lesson's.  Characters without a glyph are drawn as '?', the dash
// and the times sign as '-' and 'x'; a row too long for the strip is cut.
void DrawStatusStrip(const StatusLine& status, StripPixels& strip);
