#include "numeric/hexfloat.h"

namespace {

constexpr char kDigits[] = "0123456789abcdef";

int CopyText(const char* text, char* out) {
  int n = 0;
  while (text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
  return n;
}

int WriteDecimal(int value, char* out) {
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int k = 0; k < n; ++k) out[k] = reversed[n - 1 - k];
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
    int digits = 13;
    while ((fraction & 0xf) == 0) {
      fraction >>= 4;
      --digits;
    }
    for (int k = digits - 1; k >= 0; --k) out[n++] = kDigits[(fraction >> (4 * k)) & 0xf];
  }
  out[n++] = 'p';
  out[n++] = exponent < 0 ? '-' : '+';
  n += WriteDecimal(exponent < 0 ? -exponent : exponent, out + n);
  out[n] = '\0';
  return n;
}
