/*
 * Divides two binary32 patterns with one 64-bit integer division: special operands leave early,
 * subnormals are normalised, and the quotient goes to the shared rounding step with a sticky bit
 * for the remainder.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

namespace {

[[gnu::cold, gnu::noinline]] uint32_t DivideSpecial(uint32_t a, uint32_t b, bool sign) {
  if (F32IsNaN(a) || F32IsNaN(b)) return PropagateNaNF32(a, b);
  uint32_t mag_a = a & ~kF32SignBit;
  uint32_t mag_b = b & ~kF32SignBit;
  if (mag_a == kF32Infinity) return mag_b == kF32Infinity ? kF32DefaultNaN : F32Inf(sign);
  if (mag_b == kF32Infinity) return F32Zero(sign);
  // Only a zero divisor is left: 0 / 0 is NaN, x / 0 infinite.
  return mag_a == 0 ? kF32DefaultNaN : F32Inf(sign);
}

}  // namespace

uint32_t f32_div(uint32_t a, uint32_t b) {
  bool sign = F32Sign(a ^ b);
  int exp_a = F32Exp(a);
  int exp_b = F32Exp(b);
  uint32_t sig_a = F32Frac(a);
  uint32_t sig_b = F32Frac(b);

  if (exp_a == kF32ExpMax || exp_b == kF32ExpMax || (b << 1) == 0) return DivideSpecial(a, b, sign);
  if (exp_b == 0) {
    NormalF32 n = NormaliseSubnormalF32(sig_b);
    exp_b = n.exp;
    sig_b = n.sig;
  }
  if (exp_a == 0) {
    if (sig_a == 0) return F32Zero(sign);
    NormalF32 n = NormaliseSubnormalF32(sig_a);
    exp_a = n.exp;
    sig_a = n.sig;
  }

  int exp_z = exp_a - exp_b + 0x7E;
  sig_a |= kF32HiddenBit;
  sig_b |= kF32HiddenBit;
  // Keeps the ratio in [1, 2), so the quotient's leading bit is at 30. For 1 / 3, exp_z goes from
  // 125 to 124 and the ratio becomes 4/3.
  if (sig_a < sig_b) {
    --exp_z;
    sig_a <<= 1;
  }
  uint64_t dividend = static_cast<uint64_t>(sig_a) << 30;
  uint32_t quotient = static_cast<uint32_t>(dividend / sig_b);
  bool inexact = static_cast<uint64_t>(quotient) * sig_b != dividend;
  return RoundPackToF32(sign, exp_z, quotient | inexact);
}
