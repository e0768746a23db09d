// The text font: 8 x 8 cells, one byte a row, the top row first and the
// leftmost pixel in the highest bit.
#pragma once

#include <cstdint>

constexpr int kGlyphSize = 8;

// The eight rows of character c; characters without a glyph are blank.
const uint8_t* GlyphRows(unsigned char c);
