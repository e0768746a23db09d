#include <cstring>

#include "numeric/decimal_int.h"
#include "numeric/hexfloat.h"

namespace {

// The eight hexadecimal digits of v, most significant first, as eight
// bytes in memory order: the nibbles are spread one to a byte and turned
// into '0'-'9' / 'a'-'f' all at once (a byte above 9 gets 'a' - '0' - 10
// more), with no per-digit loop.
void WriteEightHexDigits(uint32_t v, char* out) {
  uint64_t x = v;
  x = (x | (x << 16)) & 0x0000ffff0000ffffull;
  x = (x | (x << 8)) & 0x00ff00ff00ff00ffull;
  x = (x | (x << 4)) & 0x0f0f0f0f0f0f0f0full;
  const uint64_t above_nine = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
  x += 0x3030303030303030ull + above_nine * ('a' - '0' - 10);
  // The most significant digit is in the top byte: it goes first.
  x = __builtin_bswap64(x);
  std::memcpy(out, &x, 8);
}

int CopyText(const char* text, char* out) {
  int n = 0;
  while (text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
  return n;
}

}  // namespace

int FormatHexDouble(uint64_t bits, char* out) {
  const bool negative = (bits >> 63) != 0;
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t fraction = bits & 0xfffffffffffffull;
  if (biased_exponent == 0x7ff && fraction != 0) return CopyText("nan", out);

  int n = 0;
  if (negative) out[n++] = '-';
  if (biased_exponent == 0x7ff) return n + CopyText("inf", out + n);

  // Leading digit 1 for normal numbers, 0 for zero and subnormals, which
  // keep the smallest normal exponent.
  const bool normal = biased_exponent != 0;
  int exponent = normal ? biased_exponent - 1023 : (fraction == 0 ? 0 : -1022);
  out[n++] = '0';
  out[n++] = 'x';
  out[n++] = normal ? '1' : '0';
  if (fraction != 0) {
    out[n++] = '.';
    // Sixteen digits of the fraction moved to the top are written (the
    // longest text has room for them); the trailing zero digits are then
    // left off, and so are the three past the fraction's thirteen.
    const uint64_t top = fraction << 12;
    WriteEightHexDigits(static_cast<uint32_t>(top >> 32), out + n);
    WriteEightHexDigits(static_cast<uint32_t>(top), out + n + 8);
    n += 13 - __builtin_ctzll(fraction) / 4;
  }
  out[n++] = 'p';
  out[n++] = exponent < 0 ? '-' : '+';
  return n + FormatDecimalIntInline(exponent < 0 ? -exponent : exponent, out + n);
}
