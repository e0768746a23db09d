// Deflate blocks from tokens: the Huffman codes built from the tokens' own
// counts, and whichever of a dynamic, a fixed or a stored block is smallest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/pictures/deflate_parse.h"

// The most bytes WriteDeflateBlocks writes for size bytes of data.
constexpr size_t DeflateBound(size_t size) { return size + 5 * (size / 65535 + 1) + 16; }

// Writes the tokens of data[0..size) as the final block of a deflate stream
// to out (which holds DeflateBound(size) bytes); returns the bytes written.
size_t WriteDeflateBlocks(const DeflateToken* tokens, int count, const uint8_t* data, size_t size,
                          uint8_t* out);

// The Adler-32 sum of a zlib stream's data.  Runs of one byte, which make
// up most pictures, are summed eight bytes a step.
uint32_t Adler32(const uint8_t* data, size_t size);
