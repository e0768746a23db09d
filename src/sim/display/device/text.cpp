// Text: character k of the string fills the 8 x 8 cell whose top-left corner
// is (x + 8 k, y); its set pixels take the current colour, the rest of the
// cell is left as it is.  Cells are clipped pixel by pixel at the edges.
#include <algorithm>
#include <cstdint>

#include "sim/display/device/device_state.h"
#include "sim/display/device/font8x8.h"

namespace {

void DrawGlyph(Page& page, int64_t left, int64_t top, unsigned char c, uint8_t colour) {
  const uint8_t* rows = GlyphRows(c);
  // The cell's columns that are on the page; a row with any set pixel
  // marks all of them as drawn.
  const int first_column = static_cast<int>(std::max<int64_t>(left, 0));
  const int last_column = static_cast<int>(std::min<int64_t>(left + kGlyphSize, kScreenWidth) - 1);
  for (int row = 0; row < kGlyphSize; ++row) {
    const int64_t y = top + row;
    if (y < 0 || y >= kScreenHeight || rows[row] == 0) continue;
    MarkDrawn(static_cast<int>(y), first_column, last_column);
    for (int column = 0; column < kGlyphSize; ++column) {
      const int64_t x = left + column;
      if (x < 0 || x >= kScreenWidth) continue;
      if (rows[row] & (0x80 >> column)) page.pixel[y][x] = colour;
    }
  }
}

}  // namespace

void outtextxy(int x, int y, const char* text) {
  if (text == nullptr) return;
  Page& page = ActivePage();
  const uint8_t colour = static_cast<uint8_t>(Device().colour);
  int64_t left = x;
  for (const char* c = text; *c != '\0' && left < kScreenWidth; ++c, left += kGlyphSize) {
    if (left + kGlyphSize <= 0) continue;
    DrawGlyph(page, left, y, static_cast<unsigned char>(*c), colour);
  }
}
