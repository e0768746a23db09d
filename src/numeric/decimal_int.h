// Decimal text of a 32-bit integer, the same characters as C's "%d"
// ("0", "-7", "-2147483648"), without the C library's format parsing: the
// trace writes some seventy integers a frame.
#pragma once

#include <cstdint>
#include <cstring>

// The longest text, "-2147483648", and its terminating NUL.
constexpr int kDecimalIntMax = 12;

// Writes the text and a terminating NUL into out (at least kDecimalIntMax
// bytes); returns the number of characters written, NUL excluded.
int FormatDecimalInt(int32_t value, char* out);

// 0 ... 999, each as its digits left-aligned in four bytes with the digit
// count in the last: one four-byte copy writes any of them, with no branch
// on its length.  The trace's integers are nearly all this small.
struct DecimalShortNumbers {
  static constexpr int kLimit = 1000;
  char text[kLimit][4];
  constexpr DecimalShortNumbers() : text() {
    for (int k = 0; k < kLimit; ++k) {
      const int count = k < 10 ? 1 : k < 100 ? 2 : 3;
      for (int d = count - 1, v = k; d >= 0; --d, v /= 10)
        text[k][d] = static_cast<char>('0' + v % 10);
      text[k][3] = static_cast<char>(count);
    }
  }
};
inline constexpr DecimalShortNumbers kDecimalShortNumbers;

// FormatDecimalInt with the short numbers (-999 ... 999) written at the
// call site, for writers of many small numbers: the same text, without a
// call.  The sign is stored always and kept only for a negative number.
inline int FormatDecimalIntInline(int32_t value, char* out) {
  const uint32_t magnitude =
      value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  if (magnitude >= DecimalShortNumbers::kLimit) return FormatDecimalInt(value, out);
  out[0] = '-';
  const int sign = value < 0 ? 1 : 0;
  std::memcpy(out + sign, kDecimalShortNumbers.text[magnitude], 4);
  const int length = sign + kDecimalShortNumbers.text[magnitude][3];
  out[length] = '\0';
  return length;
}
