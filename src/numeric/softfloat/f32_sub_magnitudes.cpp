// |a| - |b|, the result signed by sign (of a) or its opposite.
#include "numeric/softfloat/softfloat_internal.h"

namespace softfloat_detail {

namespace {

// Equal exponents: the difference is exact and needs no rounding.
uint32_t SubtractSameExponent(uint32_t a, uint32_t b, bool sign) {
  int exp = F32Exp(a);
  int32_t diff = static_cast<int32_t>(F32Frac(a) - F32Frac(b));
  // Equal magnitudes give +0, whatever sign says.
  if (diff == 0) return F32Zero(false);
  // The leading bit, moved to bit 23, carries one into the exponent when packed, so a normal
  // exponent starts one lower: 1.5 - 1 has exp 126, shift 1 and exp_z 125, and packs as field 126.
  if (exp) --exp;
  if (diff < 0) {
    sign = !sign;
    diff = -diff;
  }
  uint32_t mag = static_cast<uint32_t>(diff);
  int shift = CountLeadingZeros32(mag) - 8;
  int exp_z = exp - shift;
  // Too small for a normal: shift only as far as the exponent allows, leaving a subnormal.
  if (exp_z < 0) {
    shift = exp;
    exp_z = 0;
  }
  return PackF32(sign, exp_z, mag << shift);
}

}  // namespace

uint32_t F32SubMagnitudes(uint32_t a, uint32_t b, bool sign) {
  int exp_a = F32Exp(a);
  int exp_b = F32Exp(b);
  int exp_diff = exp_a - exp_b;

  if (exp_diff == 0) {
    if (exp_a == kF32ExpMax) {
      return (F32Frac(a) | F32Frac(b)) ? PropagateNaNF32(a, b) : kF32DefaultNaN;
    }
    return SubtractSameExponent(a, b, sign);
  }

  // Leading bit of the larger operand at bit 30.
  uint32_t sig_a = F32Frac(a) << 7;
  uint32_t sig_b = F32Frac(b) << 7;
  constexpr uint32_t kHidden = kF32HiddenBit << 7;
  int exp_z;
  uint32_t sig_z;
  if (exp_diff < 0) {
    // |b| is the larger, so the sign flips, also for the infinity returned below.
    sign = !sign;
    if (exp_b == kF32ExpMax) return sig_b ? PropagateNaNF32(a, b) : F32Inf(sign);
    sig_a = exp_a ? sig_a + kHidden : sig_a << 1;
    sig_a = ShiftRightJam32(sig_a, static_cast<unsigned>(-exp_diff));
    exp_z = exp_b;
    sig_z = (sig_b | kHidden) - sig_a;
  } else {
    if (exp_a == kF32ExpMax) return sig_a ? PropagateNaNF32(a, b) : a;
    sig_b = exp_b ? sig_b + kHidden : sig_b << 1;
    sig_b = ShiftRightJam32(sig_b, static_cast<unsigned>(exp_diff));
    exp_z = exp_a;
    sig_z = (sig_a | kHidden) - sig_b;
  }
  // Cancellation can clear leading bits: 2 - 1.5 leaves 0x10000000, two places below bit 30, so
  // the result is normalised before rounding.
  return NormRoundPackToF32(sign, exp_z - 1, sig_z);
}

}  // namespace softfloat_detail
