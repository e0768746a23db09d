// |a| + |b| with the given sign.
#include "numeric/softfloat/softfloat_internal.h"

namespace softfloat_detail {

uint32_t F32AddMagnitudes(uint32_t a, uint32_t b, bool sign) {
  int exp_a = F32Exp(a);
  int exp_b = F32Exp(b);
  uint32_t sig_a = F32Frac(a);
  uint32_t sig_b = F32Frac(b);
  int exp_diff = exp_a - exp_b;

  if (exp_diff == 0) {
    // Both subnormal or zero: the sum is exact, and a carry into bit 23 makes it normal.
    if (exp_a == 0) return PackF32(sign, 0, sig_a + sig_b);
    if (exp_a == kF32ExpMax) return (sig_a | sig_b) ? PropagateNaNF32(a, b) : a;
    // The leading bit lands at 30, where RoundPackToF32 takes an exponent one below the final
    // field: 1 + 1 passes 127 and gets 128.
    return RoundPackToF32(sign, exp_a, (2 * kF32HiddenBit + sig_a + sig_b) << 6);
  }

  // Leading bit of the larger operand at bit 29, one bit of headroom.
  sig_a <<= 6;
  sig_b <<= 6;
  int exp_z;
  if (exp_diff < 0) {
    if (exp_b == kF32ExpMax) return sig_b ? PropagateNaNF32(a, b) : F32Inf(sign);
    exp_z = exp_b;
    // Field 0 has the scale of field 1, so a subnormal gets one more left shift instead of the
    // hidden bit.
    sig_a = exp_a ? sig_a + (kF32HiddenBit << 6) : sig_a << 1;
    sig_a = ShiftRightJam32(sig_a, static_cast<unsigned>(-exp_diff));
  } else {
    if (exp_a == kF32ExpMax) return sig_a ? PropagateNaNF32(a, b) : a;
    exp_z = exp_a;
    sig_b = exp_b ? sig_b + (kF32HiddenBit << 6) : sig_b << 1;
    sig_b = ShiftRightJam32(sig_b, static_cast<unsigned>(exp_diff));
  }
  uint32_t sig_z = (kF32HiddenBit << 6) + sig_a + sig_b;
  // No carry: 2 + 1 gives 0x30000000, doubled to 0x60000000 with exp_z down to 127.
  if (sig_z < (kF32HiddenBit << 7)) {
    --exp_z;
    sig_z <<= 1;
  }
  return RoundPackToF32(sign, exp_z, sig_z);
}

}  // namespace softfloat_detail
