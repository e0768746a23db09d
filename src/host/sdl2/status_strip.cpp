#include "host/sdl2/status_strip.h"

#include <cstring>

#include "app/status/status_line.h"
#include "sim/display/device/font8x8.h"

namespace {

constexpr int kMargin = 8;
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

void DrawGlyph(unsigned char c, int left, int top, uint8_t colour, StripPixels& strip) {
  const uint8_t* rows = GlyphRows(c);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      if ((rows[y] & (0x80 >> x)) != 0) strip.pixel[top + y][left + x] = colour;
    }
  }
}

void DrawRowText(const char* text, int top, uint8_t colour, StripPixels& strip) {
  const auto* c = reinterpret_cast<const unsigned char*>(text);
  for (int left = kMargin; *c != 0 && left + kGlyphSize <= kStripWidth - kMargin;
       left += kGlyphSize) {
    DrawGlyph(NextGlyph(c), left, top, colour, strip);
  }
}

}  // namespace

void DrawStatusStrip(const StatusLine& status, StripPixels& strip) {
  std::memset(strip.pixel, kBlack, sizeof strip.pixel);
  const bool crashed = status.figures.phase == FlightPhase::kCrashed;
  DrawRowText(status.state_row, kFirstRowTop, crashed ? kLightRed : kWhite, strip);
  DrawRowText(status.figures_row, kFirstRowTop + kStripRowPitch, kLightGrey, strip);
  DrawRowText(status.lesson, kFirstRowTop + 2 * kStripRowPitch, kWhite, strip);
}
