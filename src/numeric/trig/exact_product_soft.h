// The exact product of two binary64 numbers from their integer significands,
// for the software backend, where each floating-point step of Dekker's
// method costs a software operation while this costs one integer multiply.
//
// For operands whose exponents keep the product and its error far from
// overflow and underflow, Dekker's method is exact: it yields hi = a * b
// rounded to nearest even and lo = a * b - hi, with lo = +0 when the product
// is exact.  This computes that same pair from the 106-bit product of the
// significands; outside that exponent range it declines and the caller uses
// Dekker's method.
#pragma once

#include <cstdint>

#include "numeric/number.h"
#include "numeric/wide_int.h"

namespace trig {
namespace exact_product {

constexpr uint64_t kFractionMask = 0x000fffffffffffffull;
constexpr uint64_t kHiddenBit = 0x0010000000000000ull;
constexpr uint64_t kSign = 0x8000000000000000ull;
constexpr int kBias = 1023;
// Biased exponents of 2^-400 and 2^400: with both operands inside, the
// product lies within 2^+-801 and a nonzero error above 2^-907, all normal,
// and Dekker's split (a times 2^27 + 1) cannot overflow.
constexpr unsigned kMinExponent = kBias - 400;
constexpr unsigned kExponentSpan = 801;

inline bool InRange(uint64_t bits) {
  unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7ff;
  return exponent - kMinExponent < kExponentSpan;
}

}  // namespace exact_product

// Sets hi and lo and returns true when both operands are in range;
// returns false (leaving them alone) otherwise.
inline bool IntegerTwoProd(F64 a, F64 b, F64& hi, F64& lo) {
  using namespace exact_product;
  uint64_t a_bits = a.ToBits(), b_bits = b.ToBits();
  if (!(InRange(a_bits) && InRange(b_bits))) return false;
  int exponent_sum =
      static_cast<int>((a_bits >> 52) & 0x7ff) + static_cast<int>((b_bits >> 52) & 0x7ff);
  uint64_t sign = (a_bits ^ b_bits) & kSign;
  unsigned __int128 product =
      wide::MulU53((a_bits & kFractionMask) | kHiddenBit, (b_bits & kFractionMask) | kHiddenBit);
  // The product of two significands in [2^52, 2^53) has 105 or 106 bits;
  // hi keeps the top 53.
  int dropped = (product >> 105) != 0 ? 53 : 52;
  uint64_t kept = static_cast<uint64_t>(product >> dropped);
  uint64_t rest = static_cast<uint64_t>(product) & ((uint64_t{1} << dropped) - 1);
  uint64_t half = uint64_t{1} << (dropped - 1);
  bool round_up = rest > half || (rest == half && (kept & 1) != 0);
  // rest - 2^dropped when rounding up: the error in units of the product's
  // last bit, |error| <= half.
  int64_t error = static_cast<int64_t>(rest) - (round_up ? static_cast<int64_t>(half) * 2 : 0);
  kept += round_up;
  // hi = kept * 2^(dropped + exponent_sum - 2 * (bias + 52)); kept may have
  // carried to 2^53, which adding it onto the exponent field absorbs.
  int hi_exponent = dropped + exponent_sum - kBias - 52;
  hi = F64::FromBits(sign + (static_cast<uint64_t>(hi_exponent - 1) << 52) + kept);
  if (error == 0) {
    lo = F64::FromBits(0);
    return true;
  }
  uint64_t magnitude = static_cast<uint64_t>(error < 0 ? -error : error);
  int leading_zeros = __builtin_clzll(magnitude);  // >= 11: magnitude <= 2^52
  int lo_exponent = exponent_sum - kBias - 41 - leading_zeros;
  uint64_t lo_sign = error < 0 ? sign ^ kSign : sign;
  lo = F64::FromBits(lo_sign + (static_cast<uint64_t>(lo_exponent - 1) << 52) +
                     (magnitude << (leading_zeros - 11)));
  return true;
}

}  // namespace trig
