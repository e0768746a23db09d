#include "numeric/decimal/digits_to_double.h"

#include "numeric/decimal/big_unsigned.h"

namespace {

using u128 = unsigned __int128;

// Values of at least 10^309 are beyond the largest double (about 1.8e308);
// values below 10^-324 are less than half the smallest subnormal (about
// 4.9e-324) and round to zero.
constexpr int64_t kOverflowMagnitude = 309;
constexpr int64_t kZeroMagnitude = -324;

// Up to 19 digits fit a 64-bit integer, and 5^27 is the largest power of
// five that does; within these bounds 128-bit arithmetic is exact.
constexpr int kFastDigits = 19;
constexpr int64_t kFastExponent = 27;
constexpr int kChunkDigits = 19;

int BitLength(u128 value) {
  const uint64_t high = static_cast<uint64_t>(value >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  const uint64_t low = static_cast<uint64_t>(value);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

uint64_t PowerOfTen(int power) {
  uint64_t value = 1;
  for (int k = 0; k < power; ++k) value *= 10;
  return value;
}

uint64_t PowerOfFive(int64_t power) {
  uint64_t value = 1;
  for (int64_t k = 0; k < power; ++k) value *= 5;
  return value;
}

// Reads count digits from p on, stepping over the decimal point.
uint64_t ReadDigits(const char*& p, int count) {
  uint64_t value = 0;
  for (int k = 0; k < count; ++p) {
    if (*p == '.') continue;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    ++k;
  }
  return value;
}

BigUnsigned ReadBigDigits(const char* p, int count) {
  BigUnsigned value;
  while (count > 0) {
    const int chunk = count < kChunkDigits ? count : kChunkDigits;
    const uint64_t digits = ReadDigits(p, chunk);
    value.MultiplyAdd(PowerOfTen(chunk), digits);
    count -= chunk;
  }
  return value;
}

// integer * 2^exponent, integer below 2^128 and exact.
RoundedDouble RoundWide(u128 integer, int64_t exponent, bool negative) {
  const int bits = BitLength(integer);
  if (bits <= 64) return RoundToDouble(static_cast<uint64_t>(integer), exponent, false, negative);
  const int shift = bits - 64;
  const bool sticky = (integer & ((u128{1} << shift) - 1)) != 0;
  return RoundToDouble(static_cast<uint64_t>(integer >> shift), exponent + shift, sticky, negative);
}

// At most 19 digits and a power of ten within +-27: one 128-bit product or
// quotient is exact.
RoundedDouble FastConvert(const DecimalDigits& d) {
  const char* p = d.first;
  const uint64_t integer = ReadDigits(p, d.kept_digits);
  if (d.exponent >= 0) {
    const u128 scaled = static_cast<u128>(integer) * PowerOfFive(d.exponent);
    return RoundWide(scaled, d.exponent, d.negative);
  }
  // integer / 10^k = (integer * 2^s / 5^k) * 2^(-s-k); s puts the quotient
  // in [2^62, 2^64).
  const int64_t k = -d.exponent;
  const uint64_t five = PowerOfFive(k);
  const int shift = 63 + BitLength(five) - BitLength(integer);
  const u128 numerator = static_cast<u128>(integer) << shift;
  const uint64_t quotient = static_cast<uint64_t>(numerator / five);
  const bool sticky = numerator % five != 0;
  return RoundToDouble(quotient, -shift - k, sticky, d.negative);
}

RoundedDouble ExactConvert(const DecimalDigits& d) {
  BigUnsigned integer = ReadBigDigits(d.first, d.kept_digits);
  if (d.exponent >= 0) {
    // integer * 10^e = (integer * 5^e) * 2^e
    integer.MultiplyPowerOfFive(d.exponent);
    const int64_t bits = integer.BitLength();
    const int64_t shift = bits > 64 ? bits - 64 : 0;
    const uint64_t top = static_cast<uint64_t>(integer.BitsFrom(shift));
    const bool sticky = integer.AnyBitBelow(shift) || d.truncated;
    return RoundToDouble(top, d.exponent + shift, sticky, d.negative);
  }
  // As in the fast case, with the scaling by 2^s moved to the divisor when
  // the digits alone already give a quotient beyond 64 bits.
  const int64_t k = -d.exponent;
  BigUnsigned five(1);
  five.MultiplyPowerOfFive(k);
  const int64_t shift = 63 + five.BitLength() - integer.BitLength();
  if (shift >= 0) {
    integer.ShiftLeft(shift);
  } else {
    five.ShiftLeft(-shift);
  }
  const uint64_t quotient = DivideWithSmallQuotient(integer, five);
  const bool sticky = !integer.IsZero() || d.truncated;
  return RoundToDouble(quotient, -shift - k, sticky, d.negative);
}

}  // namespace

RoundedDouble DigitsToDouble(const DecimalDigits& d) {
  const uint64_t sign = d.negative ? kSignBit : 0;
  if (d.first == nullptr || d.magnitude < kZeroMagnitude) return {sign, false};
  if (d.magnitude >= kOverflowMagnitude) return {sign | kInfinityBits, true};
  const bool fast = d.kept_digits <= kFastDigits && d.exponent >= -kFastExponent &&
                    d.exponent <= kFastExponent && !d.truncated;
  return fast ? FastConvert(d) : ExactConvert(d);
}
