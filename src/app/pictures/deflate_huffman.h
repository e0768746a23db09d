// Huffman codes for deflate: code lengths from symbol counts, limited to a
// maximum length, and the canonical codes the lengths define.
#pragma once

#include <cstdint>

// Fills lengths[0..count) with the lengths of a prefix code for the counts,
// none longer than max_length (which must allow a code for every counted
// symbol).  Symbols with a zero count get length 0, except that a code of
// fewer than two symbols is padded to two so that every decoder accepts it
// as complete.  The code is optimal when no length reaches the limit and
// close to it otherwise.
void BuildCodeLengths(const uint32_t* counts, int count, int max_length, uint8_t* lengths);

// The canonical codes of the lengths, bit-reversed, as deflate sends them
// (least significant bit first).
void BuildCanonicalCodes(const uint8_t* lengths, int count, uint16_t* codes);
