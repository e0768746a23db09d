#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

namespace {

// An operand is infinite or NaN, or the divisor is zero; kept out of line.
[[gnu::cold, gnu::noinline]] uint64_t DivideSpecial(uint64_t a, uint64_t b, bool sign) {
  if (F64IsNaN(a) || F64IsNaN(b)) return PropagateNaNF64(a, b);
  uint64_t mag_a = a & ~kF64SignBit;
  uint64_t mag_b = b & ~kF64SignBit;
  if (mag_a == kF64Infinity) return mag_b == kF64Infinity ? kF64DefaultNaN : F64Inf(sign);
  if (mag_b == kF64Infinity) return F64Zero(sign);
  return mag_a == 0 ? kF64DefaultNaN : F64Inf(sign);  // x / 0
}

}  // namespace

uint64_t f64_div(uint64_t a, uint64_t b) {
  bool sign = F64Sign(a ^ b);
  int exp_a = F64Exp(a);
  int exp_b = F64Exp(b);
  uint64_t sig_a = F64Frac(a);
  uint64_t sig_b = F64Frac(b);

  if (exp_a == kF64ExpMax || exp_b == kF64ExpMax || (b << 1) == 0) return DivideSpecial(a, b, sign);
  if (exp_b == 0) {
    NormalF64 n = NormaliseSubnormalF64(sig_b);
    exp_b = n.exp;
    sig_b = n.sig;
  }
  if (exp_a == 0) {
    if (sig_a == 0) return F64Zero(sign);
    NormalF64 n = NormaliseSubnormalF64(sig_a);
    exp_a = n.exp;
    sig_a = n.sig;
  }

  int exp_z = exp_a - exp_b + 0x3FE;
  sig_a |= kF64HiddenBit;
  sig_b |= kF64HiddenBit;
  if (sig_a < sig_b) {
    --exp_z;
    sig_a <<= 1;
  }
  // sig_a / sig_b is in [1, 2): (sig_a << 62) / sig_b has its leading bit at
  // 62, and a nonzero remainder is the sticky bit.
  QuotientRemainder qr = Divide128By64(sig_a >> 2, sig_a << 62, sig_b);
  return RoundPackToF64(sign, exp_z, qr.quotient | (qr.remainder != 0));
}
