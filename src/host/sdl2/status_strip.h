// The status line as a strip of pixels below the picture: two rows of text
// in the 8 x 8 font, 640 pixels wide like the page, scaled with it.
#pragma once

#include <cstdint>

struct StatusLine;

constexpr int kStripWidth = 640;
constexpr int kStripHeight = 28;

// Colour numbers of the 16-colour palette (0 is black here, not the
// picture's background).
struct StripPixels {
  uint8_t pixel[kStripHeight][kStripWidth];
};

// The two rows of status drawn into strip: the state (red when crashed),
// then the figures.  Characters without a glyph are drawn as '?', the dash
// and the times sign as '-' and 'x'; a row too long for the strip is cut.
void DrawStatusStrip(const StatusLine& status, StripPixels& strip);
