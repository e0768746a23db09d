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

// Each glyph row's eight bits as eight bytes of 1 (ink) or 0, leftmost bit
// first in memory (the byte order is little-endian): times a colour number
// they are the row's pixels, stored at once.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the ink bytes are laid out little-endian");
struct InkBytes {
  uint64_t of[256];
  constexpr InkBytes() : of() {
    for (int bits = 0; bits < 256; ++bits)
      for (int x = 0; x < kGlyphSize; ++x)
        if ((bits & (0x80 >> x)) != 0) of[bits] |= uint64_t{1} << (8 * x);
  }
};
constexpr InkBytes kInkBytes;

void DrawCell(unsigned char c, int left, int top, uint8_t colour, StripPixels& strip) {
  static_assert(kBlack == 0 && kGlyphSize == 8, "a row of a cell is eight bytes of colour or 0");
  const uint8_t* rows = GlyphRows(c);
  for (int y = 0; y < kGlyphSize; ++y) {
    const uint64_t pixels = kInkBytes.of[rows[y]] * colour;
    std::memcpy(&strip.pixel[top + y][left], &pixels, sizeof pixels);
  }
}

// A cell next to the last run's end lengthens that run.
void Include(StripChange& change, int row, int column) {
  StripRun* last = change.count > 0 ? &change.runs[change.count - 1] : nullptr;
  if (last != nullptr && last->row == row && last->last == column) {
    ++last->last;
  } else {
    last = &change.runs[change.count++];
    *last = StripRun{static_cast<uint8_t>(row), static_cast<uint8_t>(column),
                     static_cast<uint8_t>(column + 1)};
  }
  const StripBox cell = RunBox(*last);
  StripBox& around = change.around;
  if (cell.left < around.left) around.left = cell.left;
  if (cell.right > around.right) around.right = cell.right;
  if (cell.top < around.top) around.top = cell.top;
  if (cell.bottom > around.bottom) around.bottom = cell.bottom;
}

bool SameRow(const StripPixels& strip, int row, const char* text, uint8_t colour) {
  return strip.colour[row] == colour && std::strncmp(strip.text[row], text, kStripTextSize) == 0;
}

// Keeps the row's text to compare the next one with; a text too long to
// keep is compared cell by cell every time.
void KeepRowText(StripPixels& strip, int row, const char* text) {
  const size_t length = std::strlen(text);
  if (length < kStripTextSize) {
    std::memcpy(strip.text[row], text, length + 1);
  } else {
    std::memset(strip.text[row], 0xff, kStripTextSize);
  }
}

// Past the text's end the cells are spaces.
void DrawRowText(const char* text, int row, uint8_t colour, StripPixels& strip,
                 StripChange& change) {
  if (SameRow(strip, row, text, colour)) return;
  KeepRowText(strip, row, text);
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

StripBox RunBox(StripRun run) {
  const int top = kFirstRowTop + run.row * kStripRowPitch;
  return StripBox{kStripMargin + run.first * kGlyphSize, top, kStripMargin + run.last * kGlyphSize,
                  top + kGlyphSize};
}

void ClearStatusStrip(StripPixels& strip) {
  std::memset(strip.pixel, kBlack, sizeof strip.pixel);
  std::memset(strip.cell, ' ', sizeof strip.cell);
  std::memset(strip.colour, kBlack, sizeof strip.colour);
  std::memset(strip.text, 0, sizeof strip.text);
}

StripChange DrawStatusStrip(const StatusLine& status, StripPixels& strip) {
  StripChange change;
  const bool crashed = status.figures.phase == FlightPhase::kCrashed;
  DrawRowText(status.state_row, 0, crashed ? kLightRed : kWhite, strip, change);
  DrawRowText(status.figures_row, 1, kLightGrey, strip, change);
  DrawRowText(status.lesson, 2, kWhite, strip, change);
  return change;
}
