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

int DigitCount(uint32_t v) {
  int count = 1;
  for (uint32_t limit = 10; count < 10 && v >= limit; limit *= 10) ++count;
  return count;
}

}  // namespace

int FormatDecimalInt(int32_t value, char* out) {
  int length = 0;
  // The magnitude in unsigned arithmetic, where -INT32_MIN is defined.
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    out[length++] = '-';
    magnitude = 0u - magnitude;
  }
  length += DigitCount(magnitude);
  out[length] = '\0';
  // The digits from the last one back, two at a time.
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
