// Exact hexadecimal floating notation, as C's "%a" writes a double
// ("0x1.47ae14p-7", "-0x0p+0", "inf", "-inf"); every NaN is written "nan".
// Integer code only, so both programs write identical bytes.
#pragma once

#include <cstdint>

// Writes the text and a terminating NUL into out (at least 32 bytes);
// returns the number of characters written, NUL excluded.
int FormatHexDouble(uint64_t bits, char* out);

// The text FormatHexDouble writes for a binary32 value widened to binary64
// (exactly), from the float's bits: no widening, and the six digits a
// float's fraction can have written at once.
int FormatHexFloat(uint32_t bits, char* out);
