// Text: each character's glyph in the current colour at (x + 8 k, y), the
// cell's other pixels untouched, clipped at the page edges.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sim/display/device/font8x8.h"
#include "sim/display/device_test_util.h"
#include "support/test_support.h"

namespace {

// The on-page pixels of text drawn at (x, y), from the glyph table.
PixelSet ExpectedText(int x, int y, const std::string& text) {
  PixelSet pixels;
  for (size_t k = 0; k < text.size(); ++k) {
    // The cast keeps codes of 128 and above from turning negative where char is signed.
    const uint8_t* rows = GlyphRows(static_cast<unsigned char>(text[k]));
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        const long long px = x + 8LL * static_cast<long long>(k) + column, py = y + row;
        // The highest bit of a row byte is the leftmost pixel, so column 0 tests 0x80 and column 7
        // tests 0x01.
        if ((rows[row] & (0x80 >> column)) && OnPage(px, py)) {
          pixels.insert({static_cast<int>(px), static_cast<int>(py)});
        }
      }
    }
  }
  return pixels;
}

struct TextCase {
  int x, y;
  std::string text;
};

TEST(DeviceText, DrawsGlyphCellsClippedAtTheEdges) {
  // In the 4200-character case, character 4096 starts at x = -32768 + 8 * 4096 = 0, so only
  // characters 4096 to 4175 are on the page, with text cut off on both sides. For "#" at (639, -7)
  // just the bottom left pixel of the cell can show.
  const TextCase cases[] = {
      {110, 26, " VORDO'S AND KELPA'S"},
      {112, 280, "'s','x' = fast -\"-"},
      {-5, -3, "Wq@"},
      {630, 345, "gjy|"},
      {-32768, 100, std::string(4200, 'M')},
      {0, 349, "_"},
      {639, -7, "#"},
  };
  for (const TextCase& c : cases) {
    FreshStart();
    setcolor(LIGHTGRAY);
    outtextxy(c.x, c.y, c.text.c_str());
    const PixelSet expected = ExpectedText(c.x, c.y, c.text);
    EXPECT_EQ(SetPixels(GetPage(0)), expected) << "\"" << c.text << "\" at " << c.x << ", " << c.y;
    for (const Pixel& p : expected) ASSERT_EQ(GetPage(0).pixel[p.second][p.first], LIGHTGRAY);
  }
}

TEST(DeviceText, LeavesTheBackgroundOfEachCellAlone) {
  FreshStart();
  setfillstyle(SOLID_FILL, BLUE);
  // A blue page reveals a text routine that also paints the cell's background; on a blank page,
  // painting it with 0 would go unnoticed.
  bar(0, 0, 639, 349);
  setcolor(WHITE);
  outtextxy(20, 20, "A");
  const PixelSet glyph = ExpectedText(20, 20, "A");
  for (int y = 20; y < 28; ++y) {
    for (int x = 20; x < 28; ++x) {
      EXPECT_EQ(GetPage(0).pixel[y][x], glyph.count({x, y}) ? WHITE : BLUE);
    }
  }
}

TEST(DeviceText, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<std::vector<uint8_t>> seen;
  // Starts at 33 because the space, 32, has to be blank and is checked on its own below.
  for (int c = 33; c <= 126; ++c) {
    const uint8_t* rows = GlyphRows(static_cast<unsigned char>(c));
    const std::vector<uint8_t> glyph(rows, rows + kGlyphSize);
    EXPECT_NE(glyph, std::vector<uint8_t>(kGlyphSize, 0)) << "character " << c;
    // insert reports false in second when an equal glyph is already in the set.
    EXPECT_TRUE(seen.insert(glyph).second) << "character " << c << " repeats another glyph";
  }
  const uint8_t* space = GlyphRows(' ');
  EXPECT_EQ(std::vector<uint8_t>(space, space + kGlyphSize), std::vector<uint8_t>(kGlyphSize, 0));
}

TEST(DeviceText, CharactersWithoutAGlyphAreBlankButTakeTheirCell) {
  FreshStart();
  // Three codes without a glyph take 8 pixels each, which puts the X at 24. The X is no hex digit,
  // so it ends the \xe9 escape.
  outtextxy(0, 0, "\x01\x7f\xe9X");
  EXPECT_EQ(SetPixels(GetPage(0)), ExpectedText(24, 0, "X"));
}

}  // namespace
