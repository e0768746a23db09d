// Exact reduction by pi/2 for any finite argument: the product of the
// argument's 53-bit significand with a window of the bits of 2/pi, in
// integer arithmetic.  Bits of 2/pi above the window only add multiples of 4
// quadrants; those below it change the 192-bit fraction by less than 2^-200.
#include "numeric/trig/trig_internal.h"

namespace trig {
namespace {

constexpr int kWindowWords = 5;
constexpr int kProductWords = kWindowWords + 1;
constexpr int kFractionWords = 3;

// Bits [offset, offset + 64) of the little-endian number a[0 .. count);
// bits outside the number read as zero, and offset may be negative.
uint64_t ReadBits(const uint64_t* a, int count, int offset) {
  int index = offset >= 0 ? offset / 64 : -((-offset + 63) / 64);
  int shift = offset - 64 * index;
  uint64_t low = (index >= 0 && index < count) ? a[index] >> shift : 0;
  uint64_t high = 0;
  if (shift != 0 && index + 1 >= 0 && index + 1 < count) high = a[index + 1] << (64 - shift);
  return low | high;
}

// m * 2^exponent for 0 < m < 2^64 whose value is a normal double; bits of m
// beyond the top 53 are dropped.
F64 ScaledInteger(uint64_t m, int exponent) {
  int leading = __builtin_clzll(m);
  if (leading < 11) {
    m >>= 11 - leading;
    exponent += 11 - leading;
  } else {
    m <<= leading - 11;
    exponent -= leading - 11;
  }
  uint64_t biased = static_cast<uint64_t>(exponent + 1075);
  return F64::FromBits((biased << 52) | (m & kMantissaMask));
}

// The 192-bit fraction f[0 .. 3) (little-endian, value f * 2^-192) as a
// double-double, f != 0.
DD FractionToDD(const uint64_t* f) {
  int top = kFractionWords - 1;
  while (f[top] == 0) --top;
  int leading = __builtin_clzll(f[top]) + 64 * (kFractionWords - 1 - top);
  int msb = 191 - leading;  // bit index of the leading one
  uint64_t hi_bits = ReadBits(f, kFractionWords, msb - 52) & ((uint64_t{1} << 53) - 1);
  uint64_t lo_bits = ReadBits(f, kFractionWords, msb - 105) & ((uint64_t{1} << 53) - 1);
  F64 hi = ScaledInteger(hi_bits, msb - 52 - 192);
  F64 lo = lo_bits == 0 ? kZeroF : ScaledInteger(lo_bits, msb - 105 - 192);
  return {hi, lo};
}

// Two's-complement negation of a multi-word number.
void NegateWords(uint64_t* a, int count) {
  uint64_t carry = 1;
  for (int i = 0; i < count; ++i) {
    uint64_t v = ~a[i] + carry;
    carry = (carry != 0 && v == 0) ? 1 : 0;
    a[i] = v;
  }
}

}  // namespace

Reduced ReducePayneHanek(F64 abs_x) {
  uint64_t bits = abs_x.ToBits();
  uint64_t m = (bits & kMantissaMask) | (uint64_t{1} << 52);  // normal: abs_x > pi/4
  int exponent = static_cast<int>(bits >> 52) - 1075;         // abs_x = m * 2^exponent

  // Words before first_word contribute multiples of 4 to abs_x * 2/pi.
  int first_word = exponent >= 66 ? (exponent - 66) / 64 + 1 : 0;
  int lsb_weight = exponent - 64 * first_word - 64;  // m * word[first_word] * 2^lsb_weight

  uint64_t product[kProductWords];
  unsigned __int128 carry = 0;
  for (int i = 0; i < kWindowWords; ++i) {
    carry += static_cast<unsigned __int128>(m) * kTwoOverPiBits[first_word + kWindowWords - 1 - i];
    product[i] = static_cast<uint64_t>(carry);
    carry >>= 64;
  }
  product[kWindowWords] = static_cast<uint64_t>(carry);

  // product * 2^(lsb_weight - 256) = abs_x * 2/pi (mod 4, truncated).
  int point = 256 - lsb_weight;  // bit index of the units
  int quadrant = static_cast<int>(ReadBits(product, kProductWords, point) & 3);
  uint64_t fraction[kFractionWords];
  for (int i = 0; i < kFractionWords; ++i) {
    fraction[i] = ReadBits(product, kProductWords, point - 192 + 64 * i);
  }

  // Round to the nearest quadrant: a fraction of one half or more becomes
  // negative, taken from the next quadrant.
  bool negative = (fraction[kFractionWords - 1] >> 63) != 0;
  if (negative) {
    quadrant = (quadrant + 1) & 3;
    NegateWords(fraction, kFractionWords);
  }
  if ((fraction[0] | fraction[1] | fraction[2]) == 0) return {{kZeroF, kZeroF}, quadrant};

  DD f = FractionToDD(fraction);
  DD r = TwoProd(f.hi, kPiOverTwoHi);
  r.lo = r.lo + (f.hi * kPiOverTwoLo + f.lo * kPiOverTwoHi);
  r = FastTwoSum(r.hi, r.lo);
  if (negative) r = Negate(r);
  return {r, quadrant};
}

}  // namespace trig
