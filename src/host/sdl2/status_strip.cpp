#include "host/sdl2/status_strip.h"

#include <cstring>

#include "app/status/status_line.h"
#include "sim/display/device/font8x8.h"

namespace {

constexpr int kFirstRowTop = 4;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kLightRed = 12;
constexpr uint8_t kWhite = 15;

// The next character of UTF-8 text as a byte of the font; advances text.
unsigned char NextGlyph(const unsigned char*& text) {
  const unsigned char first = *text++;
  if (first < 0x80) return first;
  int continuation = 0;
  while ((*text & 0xC0) == 0x80) {
    ++text;
    ++continuation;
  }
  const unsigned char* start = text - continuation - 1;
  if (continuation == 2 && start[0] == 0xE2 && start[1] == 0x80 && start[2] == 0x94) return '-';
  if (continuation == 1 && start[0] == 0xC3 && start[1] == 0x97) return 'x';
  return '?';
}

void DrawCell(unsigned char c, int left, int top, uint8_t colour, StripPixels& strip) {
  const uint8_t* rows = GlyphRows(c);
  for (int y = 0; y < kGlyphSize; ++y) {
    uint8_t* out = &strip.pixel[top + y][left];
    for (int x = 0; x < kGlyphSize; ++x) out[x] = (rows[y] & (0x80 >> x)) != 0 ? colour : kBlack;
  }
}

void Include(StripChange& change, int row, int column) {
  change.cells[change.count++] = StripCell{static_cast<uint8_t>(row), static_cast<uint8_t>(column)};
  const StripBox cell = CellBox(change.cells[change.count - 1]);
  StripBox& around = change.around;
  if (cell.left < around.left) around.left = cell.left;
  if (cell.right > around.right) around.right = cell.right;
  if (cell.top < around.top) around.top = cell.top;
  if (cell.bottom > around.bottom) around.bottom = cell.bottom;
}

// Past the text's end the cells are spaces.
void DrawRowText(const char* text, int row, uint8_t colour, StripPixels& strip,
                 StripChange& change) {
  const auto* c = reinterpret_cast<const unsigned char*>(text);
  const bool recolour = strip.colour[row] != colour;
  strip.colour[row] = colour;
  const int top = kFirstRowTop + row * kStripRowPitch;
  for (int column = 0; column < kStripColumns; ++column) {
    const unsigned char glyph = *c != 0 ? NextGlyph(c) : ' ';
    if (glyph == strip.cell[row][column] && (!recolour || glyph == ' ')) continue;
    strip.cell[row][column] = glyph;
    DrawCell(glyph, kStripMargin + column * kGlyphSize, top, colour, strip);
    Include(change, row, column);
  }
}

}  // namespace

StripBox CellBox(StripCell cell) {
  const int left = kStripMargin + cell.column * kGlyphSize;
  const int top = kFirstRowTop + cell.row * kStripRowPitch;
  return StripBox{left, top, left + kGlyphSize, top + kGlyphSize};
}

void ClearStatusStrip(StripPixels& strip) {
  std::memset(strip.pixel, kBlack, sizeof strip.pixel);
  std::memset(strip.cell, ' ', sizeof strip.cell);
  std::memset(strip.colour, kBlack, sizeof strip.colour);
}

StripChange DrawStatusStrip(const StatusLine& status, StripPixels& strip) {
  StripChange change;
  const bool crashed = status.figures.phase == FlightPhase::kCrashed;
  DrawRowText(status.state_row, 0, crashed ? kLightRed : kWhite, strip, change);
  DrawRowText(status.figures_row, 1, kLightGrey, strip, change);
  DrawRowText(status.lesson, 2, kWhite, strip, change);
  return change;
}
