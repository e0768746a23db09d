// The status line as a strip of pixels below the picture: rows of text in
// the 8 x 8 font (two, and a third for a lesson), 640 pixels wide like the
// page, scaled with it.  The strip is drawn again character by character:
// only the cells whose character or colour changed, and nothing of a row
// whose text and colour are the same as last drawn.
#pragma once

#include <cstddef>
#include <cstdint>

struct StatusLine;

constexpr int kStripWidth = 640;
// Each row is 8 pixels high with 4 above it, and 4 below the last.
constexpr int kStripRowPitch = 12;
constexpr int kStripMostRows = 3;
constexpr int StripHeight(int rows) { return rows * kStripRowPitch + 4; }
constexpr int kStripHeight = StripHeight(kStripMostRows);
constexpr int kStripMargin = 8;
constexpr int kStripColumns = (kStripWidth - 2 * kStripMargin) / 8;

// Colour numbers of the 16-colour palette (0 is black here, not the
// picture's background), the character and colour each cell shows, and
// each row's text as last drawn (UTF-8, possibly longer than the row).
constexpr size_t kStripTextSize = 160;
struct StripPixels {
  uint8_t pixel[kStripHeight][kStripWidth];
  unsigned char cell[kStripMostRows][kStripColumns];
  uint8_t colour[kStripMostRows];
  char text[kStripMostRows][kStripTextSize];
};

// A box of strip pixels: columns left to right (exclusive), rows top to
// bottom (exclusive); empty when right is not above left.
struct StripBox {
  int left = kStripWidth, top = kStripHeight, right = 0, bottom = 0;
  bool Empty() const { return right <= left; }
};

// A run of cells side by side in a row: columns first to last (exclusive).
struct StripRun {
  uint8_t row, first, last;
};
// The box of pixels that shows run.
StripBox RunBox(StripRun run);

// The cells drawn anew, as runs (the first count of them), and the box
// around them all.
struct StripChange {
  StripRun runs[kStripMostRows * kStripColumns];
  int count = 0;
  StripBox around;
  bool Empty() const { return count == 0; }
};

// A blank strip: black, every cell a space.
void ClearStatusStrip(StripPixels& strip);
// The rows of status drawn into strip where they differ from what it
// shows: the state (red when crashed), the figures, the lesson's.
// Characters without a glyph are drawn as '?', the dash and the times sign
// as '-' and 'x'; a row too long for the strip is cut.
StripChange DrawStatusStrip(const StatusLine& status, StripPixels& strip);
