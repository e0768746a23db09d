// |a| + |b| with the given sign.
#include "numeric/softfloat/softfloat_internal.h"

namespace softfloat_detail {

uint64_t F64AddMagnitudes(uint64_t a, uint64_t b, bool sign) {
  int exp_a = F64Exp(a);
  int exp_b = F64Exp(b);
  uint64_t sig_a = F64Frac(a);
  uint64_t sig_b = F64Frac(b);
  int exp_diff = exp_a - exp_b;

  if (exp_diff == 0) {
    // Both subnormal (or zero): the fractions add exactly, and a carry
    // turns the sum into the smallest normal.
    if (exp_a == 0) return PackF64(sign, 0, sig_a + sig_b);
    if (exp_a == kF64ExpMax) return (sig_a | sig_b) ? PropagateNaNF64(a, b) : a;
    // Both hidden bits make the sum's leading bit 53.
    return RoundPackToF64(sign, exp_a, (2 * kF64HiddenBit + sig_a + sig_b) << 9);
  }

  // Leading bit of the larger operand at bit 61, one bit of headroom.
  sig_a <<= 9;
  sig_b <<= 9;
  int exp_z;
  if (exp_diff < 0) {
    if (exp_b == kF64ExpMax) return sig_b ? PropagateNaNF64(a, b) : F64Inf(sign);
    exp_z = exp_b;
    sig_a = exp_a ? sig_a + (kF64HiddenBit << 9) : sig_a << 1;
    sig_a = ShiftRightJam64(sig_a, static_cast<unsigned>(-exp_diff));
  } else {
    if (exp_a == kF64ExpMax) return sig_a ? PropagateNaNF64(a, b) : a;
    exp_z = exp_a;
    sig_b = exp_b ? sig_b + (kF64HiddenBit << 9) : sig_b << 1;
    sig_b = ShiftRightJam64(sig_b, static_cast<unsigned>(exp_diff));
  }
  uint64_t sig_z = (kF64HiddenBit << 9) + sig_a + sig_b;
  if (sig_z < (kF64HiddenBit << 10)) {
    --exp_z;
    sig_z <<= 1;
  }
  return RoundPackToF64(sign, exp_z, sig_z);
}

}  // namespace softfloat_detail
