#include <cstring>

#include "numeric/decimal_int.h"

namespace {

// "00" "01" ... "99": two digits a division.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int k = 0; k < 100; ++k) {
      text[2 * k] = static_cast<char>('0' + k / 10);
      text[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
  }
};
constexpr DigitPairs kPairs;

constexpr int kSmallLimit = DecimalShortNumbers::kLimit;
constexpr const DecimalShortNumbers& kSmall = kDecimalShortNumbers;

int DigitCount(uint32_t v) {
  int count = 1;
  for (uint32_t limit = 10; count < 10 && v >= limit; limit *= 10) ++count;
  return count;
}

// The digits of a magnitude of any size, from the last one back, two at a
// time.
int FormatMagnitude(uint32_t magnitude, char* out) {
  const int length = DigitCount(magnitude);
  out[length] = '\0';
  char* end = out + length;
  while (magnitude >= 100) {
    end -= 2;
    std::memcpy(end, &kPairs.text[2 * (magnitude % 100)], 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    end -= 2;
    std::memcpy(end, &kPairs.text[2 * magnitude], 2);
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  return length;
}

}  // namespace

int FormatDecimalInt(int32_t value, char* out) {
  // The magnitude in unsigned arithmetic, where -INT32_MIN is defined.
  uint32_t magnitude = static_cast<uint32_t>(value);
  int sign = 0;
  if (value < 0) {
    out[0] = '-';
    sign = 1;
    magnitude = 0u - magnitude;
  }
  if (magnitude >= kSmallLimit) return sign + FormatMagnitude(magnitude, out + sign);
  // At most "-999" and its NUL: within kDecimalIntMax.
  std::memcpy(out + sign, kSmall.text[magnitude], 4);
  const int length = sign + kSmall.text[magnitude][3];
  out[length] = '\0';
  return length;
}
