// Rounding an exactly known binary value to the nearest binary64.
#pragma once

#include <cstdint>

struct RoundedDouble {
  uint64_t bits;
  bool overflow;  // rounded beyond the largest finite double; bits hold infinity
};

// The value is (significand + f) * 2^exponent with 0 <= f < 1, and f > 0
// exactly when sticky is set. A set sticky needs a significand of at
// least 2^54, so that the rounding digits are all within it.
// Rounds to nearest, ties to even, with gradual underflow.
RoundedDouble RoundToDouble(uint64_t significand, int64_t exponent, bool sticky, bool negative);

constexpr uint64_t kSignBit = uint64_t{1} << 63;
constexpr uint64_t kInfinityBits = uint64_t{0x7ff} << 52;
