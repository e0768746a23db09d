// Decimal text of a 32-bit integer, the same characters as C's "%d"
// ("0", "-7", "-2147483648"), without the C library's format parsing: the
// trace writes some seventy integers a frame.
#pragma once

#include <cstdint>

// The longest text, "-2147483648", and its terminating NUL.
constexpr int kDecimalIntMax = 12;

// Writes the text and a terminating NUL into out (at least kDecimalIntMax
// bytes); returns the number of characters written, NUL excluded.
int FormatDecimalInt(int32_t value, char* out);
