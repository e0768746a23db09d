// The exact sum of two binary64 numbers from their integer significands, for
// the software backend, where Knuth's two-sum costs six software operations
// and this costs one integer addition and a rounding.
//
// For operands whose exponents keep the sum and its error far from overflow
// and underflow, two-sum is exact: it yields s = a + b rounded to nearest
// even and e = a + b - s, with e = +0 when the sum is exact (and s = +0 when
// it is zero).  This computes that same pair from the aligned significands;
// outside that exponent range, or for a zero operand, it declines and the
// caller uses two-sum.
#pragma once

#include <cstdint>

#include "numeric/number.h"
#include "numeric/trig/exact_product_soft.h"

namespace trig {
namespace exact_sum {

using exact_product::kFractionMask;
using exact_product::kHiddenBit;
using exact_product::kSign;

// From this exponent gap on, |b| < ulp(a) / 4 (a quarter of the spacing
// even below a power of two): a + b rounds to a and the error is b.
constexpr int kNegligibleGap = 55;

// A normal double's bits from its sign bit, its biased exponent and a
// significand with the leading bit at 52.
inline uint64_t Assemble(uint64_t sign, int exponent, uint64_t significand) {
  return sign + (static_cast<uint64_t>(exponent - 1) << 52) + significand;
}

// magnitude * 2^(exponent - 1075) with its sign, for 0 < magnitude < 2^64
// whose value is representable; normalised to a leading bit at 52.
inline uint64_t AssembleExact(uint64_t sign, int exponent, uint64_t magnitude) {
  int leading = 63 - __builtin_clzll(magnitude);
  if (leading > 52) return Assemble(sign, exponent + (leading - 52), magnitude >> (leading - 52));
  return Assemble(sign, exponent - (52 - leading), magnitude << (52 - leading));
}

}  // namespace exact_sum

// n exactly as a double, for n < 2^53.
inline F64 IntegerToF64(uint64_t n) {
  return F64::FromBits(n == 0 ? 0 : exact_sum::AssembleExact(0, 1075, n));
}

// The integer nearest to the double with the bits t_bits, ties to even, for
// 0 <= t < 2^63.
inline uint64_t RoundedInteger(uint64_t t_bits) {
  using namespace exact_sum;
  int exponent = static_cast<int>(t_bits >> 52);
  if (exponent < 1022) return 0;  // t < 1/2
  uint64_t significand = (t_bits & kFractionMask) | kHiddenBit;
  if (exponent >= 1075) return significand << (exponent - 1075);
  int dropped = 1075 - exponent;  // 1 ... 53
  uint64_t n = significand >> dropped;
  uint64_t rest = significand & ((uint64_t{1} << dropped) - 1);
  uint64_t half = uint64_t{1} << (dropped - 1);
  return n + (rest > half || (rest == half && (n & 1) != 0));
}

// Sets s and e and returns true when both operands are nonzero and in the
// exponent range of IntegerTwoProd; returns false (leaving them alone)
// otherwise.
inline bool IntegerTwoSum(F64 a, F64 b, F64& s, F64& e) {
  using namespace exact_sum;
  uint64_t a_bits = a.ToBits(), b_bits = b.ToBits();
  if (!(exact_product::InRange(a_bits) && exact_product::InRange(b_bits))) return false;
  // The order of the magnitudes' bit patterns is the order of the values.
  if ((a_bits & ~kSign) < (b_bits & ~kSign)) {
    uint64_t t = a_bits;
    a_bits = b_bits;
    b_bits = t;
  }
  int exp_a = static_cast<int>(a_bits >> 52) & 0x7ff;
  int exp_b = static_cast<int>(b_bits >> 52) & 0x7ff;
  int gap = exp_a - exp_b;
  if (gap >= kNegligibleGap) {
    s = F64::FromBits(a_bits);
    e = F64::FromBits(b_bits);
    return true;
  }
  uint64_t sign = a_bits & kSign;
  unsigned __int128 big = static_cast<unsigned __int128>((a_bits & kFractionMask) | kHiddenBit)
                          << gap;
  uint64_t small = (b_bits & kFractionMask) | kHiddenBit;
  // |a| >= |b|: the magnitude of the sum is never negative.  It is below
  // 2^108, in units of 2^(exp_b - 1075).
  unsigned __int128 sum = ((a_bits ^ b_bits) & kSign) ? big - small : big + small;
  if (sum == 0) {
    s = e = F64::FromBits(0);
    return true;
  }
  uint64_t sum_hi = static_cast<uint64_t>(sum >> 64);
  uint64_t sum_lo = static_cast<uint64_t>(sum);
  int length = sum_hi ? 128 - __builtin_clzll(sum_hi) : 64 - __builtin_clzll(sum_lo);
  if (length <= 53) {  // the sum is exact
    s = F64::FromBits(AssembleExact(sign, exp_b, sum_lo));
    e = F64::FromBits(0);
    return true;
  }
  int dropped = length - 53;  // 1 ... 55
  uint64_t kept = static_cast<uint64_t>(sum >> dropped);
  uint64_t rest = sum_lo & ((uint64_t{1} << dropped) - 1);
  uint64_t half = uint64_t{1} << (dropped - 1);
  bool round_up = rest > half || (rest == half && (kept & 1) != 0);
  // The error in units of 2^(exp_b - 1075), |error| <= half.
  int64_t error = static_cast<int64_t>(rest) - (round_up ? static_cast<int64_t>(half) * 2 : 0);
  kept += round_up;  // a carry to 2^53 moves into the exponent field
  s = F64::FromBits(Assemble(sign, exp_b + dropped, kept));
  if (error == 0) {
    e = F64::FromBits(0);
    return true;
  }
  uint64_t magnitude = static_cast<uint64_t>(error < 0 ? -error : error);
  e = F64::FromBits(AssembleExact(error < 0 ? sign ^ kSign : sign, exp_b, magnitude));
  return true;
}

}  // namespace trig
