#include <cstring>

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

// The exponent's text for each biased exponent of a normal number, "p-1022"
// ... "p+1023", NUL-terminated, with its length in the last of eight bytes:
// one eight-byte copy writes any of them.  Entry 0 is "p+0", the exponent
// written for zero.
struct ExponentTexts {
  static constexpr int kCount = 0x7ff;
  char text[kCount][8];
  constexpr ExponentTexts() : text() {
    for (int biased = 0; biased < kCount; ++biased) {
      const int exponent = biased == 0 ? 0 : biased - 1023;
      int magnitude = exponent < 0 ? -exponent : exponent;
      const int digits = magnitude < 10 ? 1 : magnitude < 100 ? 2 : magnitude < 1000 ? 3 : 4;
      text[biased][0] = 'p';
      text[biased][1] = exponent < 0 ? '-' : '+';
      for (int d = digits + 1; d >= 2; --d, magnitude /= 10)
        text[biased][d] = static_cast<char>('0' + magnitude % 10);
      text[biased][7] = static_cast<char>(2 + digits);
    }
  }
};
constexpr ExponentTexts kExponents;

int CopyText(const char* text, char* out) {
  int n = 0;
  while (text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
  return n;
}

// Subnormals, infinities and NaNs: rare enough to be written a byte at a
// time.  Subnormals have the leading digit 0 and the smallest normal
// exponent.
int FormatUnusual(uint64_t bits, char* out) {
  const uint64_t fraction = bits & 0xfffffffffffffull;
  const bool infinite_or_nan = ((bits >> 52) & 0x7ff) == 0x7ff;
  if (infinite_or_nan && fraction != 0) return CopyText("nan", out);
  int n = 0;
  if ((bits >> 63) != 0) out[n++] = '-';
  if (infinite_or_nan) return n + CopyText("inf", out + n);
  n += CopyText("0x0.", out + n);
  const uint64_t top = fraction << 12;
  WriteEightHexDigits(static_cast<uint32_t>(top >> 32), out + n);
  WriteEightHexDigits(static_cast<uint32_t>(top), out + n + 8);
  n += 13 - __builtin_ctzll(fraction) / 4;
  return n + CopyText("p-1022", out + n);
}

}  // namespace

// Normal numbers and zero, nearly every value written, take no branch on
// the sign or on the lengths of their parts: the sign is stored always and
// kept only when negative, and each part is one fixed-size copy.
int FormatHexDouble(uint64_t bits, char* out) {
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & 0xfffffffffffffull;
  const bool zero = (bits << 1) == 0;
  if (biased_exponent == 0x7ff || (biased_exponent == 0 && !zero)) return FormatUnusual(bits, out);

  out[0] = '-';
  int n = static_cast<int>(bits >> 63);
  std::memcpy(out + n, zero ? "0x0." : "0x1.", 4);
  n += 3;
  if (fraction != 0) {
    // Sixteen digits of the fraction moved to the top are written (the
    // longest text has room for them); the trailing zero digits are then
    // left off, and so are the three past the fraction's thirteen.
    // A float widened has no digits past the sixth: the second eight are
    // written only when there are any.
    const uint64_t top = fraction << 12;
    WriteEightHexDigits(static_cast<uint32_t>(top >> 32), out + n + 1);
    if (static_cast<uint32_t>(top) != 0)
      WriteEightHexDigits(static_cast<uint32_t>(top), out + n + 9);
    n += 14 - __builtin_ctzll(fraction) / 4;
  }
  std::memcpy(out + n, kExponents.text[biased_exponent], 8);
  return n + kExponents.text[biased_exponent][7];
}

namespace {

// "00" "01" ... "ff": two hexadecimal digits a lookup.
struct HexPairs {
  char text[256][2];
  constexpr HexPairs() : text() {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int k = 0; k < 256; ++k) {
      text[k][0] = kDigits[k >> 4];
      text[k][1] = kDigits[k & 15];
    }
  }
};
constexpr HexPairs kHexPairs;

// binary32 -> binary64 in integer code (the widening is exact): for the
// floats the fast path below leaves out, zeros, subnormals, infinities
// and NaNs.  A subnormal float is a normal double: its leading one moves
// to the implicit place.
uint64_t WidenedBits(uint32_t bits) {
  const uint64_t sign = static_cast<uint64_t>(bits >> 31) << 63;
  const uint32_t exponent = (bits >> 23) & 0xff;
  const uint64_t fraction = bits & 0x7fffffu;
  if (exponent == 0xff) return sign | (0x7ffull << 52) | (fraction << 29);
  if (exponent != 0) return sign | (static_cast<uint64_t>(exponent + 896) << 52) | (fraction << 29);
  if (fraction == 0) return sign;
  const int top = 31 - __builtin_clz(static_cast<uint32_t>(fraction));  // 0 ... 22
  const uint64_t normalized = (fraction << (52 - top)) & 0xfffffffffffffull;
  return sign | (static_cast<uint64_t>(top + 874) << 52) | normalized;
}

}  // namespace

int FormatHexFloat(uint32_t bits, char* out) {
  const uint32_t exponent = (bits >> 23) & 0xff;
  if (exponent == 0 || exponent == 0xff) return FormatHexDouble(WidenedBits(bits), out);
  out[0] = '-';
  int n = static_cast<int>(bits >> 31);
  std::memcpy(out + n, "0x1.", 4);
  n += 3;
  // The 23 fraction bits and a zero make six digits, three pairs; the
  // trailing zero digits are then left off.
  const uint32_t digits = (bits & 0x7fffffu) << 1;
  if (digits != 0) {
    std::memcpy(out + n + 1, kHexPairs.text[digits >> 16], 2);
    std::memcpy(out + n + 3, kHexPairs.text[(digits >> 8) & 0xff], 2);
    std::memcpy(out + n + 5, kHexPairs.text[digits & 0xff], 2);
    n += 7 - __builtin_ctz(digits) / 4;
  }
  // The double's biased exponent: exponent - 127 + 1023.
  std::memcpy(out + n, kExponents.text[exponent + 896], 8);
  return n + kExponents.text[exponent + 896][7];
}
