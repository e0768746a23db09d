/*
 * Turns a significand and exponent into binary64 bits: it chooses how many low bits to drop,
 * rounds once, then packs sign, exponent and fraction. The shift is widened for subnormals before
 * rounding, so nothing is rounded twice, and overflow is judged afterwards, when a carry may have
 * raised the exponent.
 */
#include "numeric/decimal/binary_rounding.h"

namespace {

constexpr int kSignificandBits = 53;
constexpr int64_t kMinExponent = -1074;  // of the last significand bit, subnormals included
constexpr int64_t kMaxExponent = 971;    // same, for the largest finite double
constexpr uint64_t kHiddenBit = uint64_t{1} << (kSignificandBits - 1);

int BitLength64(uint64_t value) { return value == 0 ? 0 : 64 - __builtin_clzll(value); }

// significand >> shift, rounded to nearest with ties to even.
uint64_t ShiftRounding(uint64_t significand, int64_t shift, bool sticky) {
  if (shift > 64) return 0;  // below half of the last place
  const uint64_t kept = shift == 64 ? 0 : significand >> shift;
  const uint64_t dropped = shift == 64 ? significand : significand & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  // Dropping one bit, 5 is a tie and stays at the even 2, while 7 goes up to 4; sticky makes a tie
  // round up.
  const bool round_up = dropped > half || (dropped == half && (sticky || (kept & 1) != 0));
  return kept + (round_up ? 1 : 0);
}

}  // namespace

RoundedDouble RoundToDouble(uint64_t significand, int64_t exponent, bool sticky, bool negative) {
  const uint64_t sign = negative ? kSignBit : 0;
  if (significand == 0) return {sign, false};

  int64_t shift = BitLength64(significand) - kSignificandBits;
  if (exponent + shift < kMinExponent) shift = kMinExponent - exponent;
  uint64_t rounded = shift > 0 ? ShiftRounding(significand, shift, sticky) : significand << -shift;
  int64_t last_bit_exponent = exponent + shift;
  if (rounded == (kHiddenBit << 1)) {
    rounded >>= 1;
    ++last_bit_exponent;
  }
  if (rounded >= kHiddenBit && last_bit_exponent > kMaxExponent) {
    return {sign | kInfinityBits, true};
  }
  if (rounded < kHiddenBit) return {sign | rounded, false};  // subnormal or zero
  // For the value 1 the last bit weighs 2^-52, so this gives -52 + 1074 + 1 = 1023.
  const uint64_t biased = static_cast<uint64_t>(last_bit_exponent - kMinExponent + 1);
  return {sign | (biased << 52) | (rounded - kHiddenBit), false};
}
