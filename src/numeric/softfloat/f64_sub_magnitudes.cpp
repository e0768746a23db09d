// |a| - |b|, the result signed by sign (of a) or its opposite.
#include "numeric/softfloat/softfloat_internal.h"

namespace softfloat_detail {

namespace {

// Equal exponents: the difference is exact and needs no rounding.
uint64_t SubtractSameExponent(uint64_t a, uint64_t b, bool sign) {
  int exp = F64Exp(a);
  int64_t diff = static_cast<int64_t>(F64Frac(a) - F64Frac(b));
  if (diff == 0) return F64Zero(false);  // x - x is +0 when rounding to nearest
  if (exp) --exp;                        // the leading bit will carry it back
  if (diff < 0) {
    sign = !sign;
    diff = -diff;
  }
  uint64_t mag = static_cast<uint64_t>(diff);
  int shift = CountLeadingZeros64(mag) - 11;
  int exp_z = exp - shift;
  if (exp_z < 0) {  // subnormal result: shift only as far as the exponent allows
    shift = exp;
    exp_z = 0;
  }
  return PackF64(sign, exp_z, mag << shift);
}

}  // namespace

uint64_t F64SubMagnitudes(uint64_t a, uint64_t b, bool sign) {
  int exp_a = F64Exp(a);
  int exp_b = F64Exp(b);
  int exp_diff = exp_a - exp_b;

  if (exp_diff == 0) {
    if (exp_a == kF64ExpMax) {
      return (F64Frac(a) | F64Frac(b)) ? PropagateNaNF64(a, b) : kF64DefaultNaN;  // inf - inf
    }
    return SubtractSameExponent(a, b, sign);
  }

  // Leading bit of the larger operand at bit 62.
  uint64_t sig_a = F64Frac(a) << 10;
  uint64_t sig_b = F64Frac(b) << 10;
  constexpr uint64_t kHidden = kF64HiddenBit << 10;
  int exp_z;
  uint64_t sig_z;
  if (exp_diff < 0) {
    sign = !sign;
    if (exp_b == kF64ExpMax) return sig_b ? PropagateNaNF64(a, b) : F64Inf(sign);
    sig_a = exp_a ? sig_a + kHidden : sig_a << 1;
    sig_a = ShiftRightJam64(sig_a, static_cast<unsigned>(-exp_diff));
    exp_z = exp_b;
    sig_z = (sig_b | kHidden) - sig_a;
  } else {
    if (exp_a == kF64ExpMax) return sig_a ? PropagateNaNF64(a, b) : a;
    sig_b = exp_b ? sig_b + kHidden : sig_b << 1;
    sig_b = ShiftRightJam64(sig_b, static_cast<unsigned>(exp_diff));
    exp_z = exp_a;
    sig_z = (sig_a | kHidden) - sig_b;
  }
  return NormRoundPackToF64(sign, exp_z - 1, sig_z);
}

}  // namespace softfloat_detail
