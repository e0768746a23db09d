#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

namespace {

// An operand is infinite or NaN; kept out of line, off the path of normal operands.
[[gnu::cold, gnu::noinline]] uint64_t MultiplySpecial(uint64_t a, uint64_t b, bool sign) {
  if (F64IsNaN(a) || F64IsNaN(b)) return PropagateNaNF64(a, b);
  if ((a << 1) == 0 || (b << 1) == 0) return kF64DefaultNaN;  // 0 * inf
  return F64Inf(sign);
}

}  // namespace

uint64_t f64_mul(uint64_t a, uint64_t b) {
  bool sign = F64Sign(a ^ b);
  int exp_a = F64Exp(a);
  int exp_b = F64Exp(b);
  uint64_t sig_a = F64Frac(a);
  uint64_t sig_b = F64Frac(b);

  if (exp_a == kF64ExpMax || exp_b == kF64ExpMax) return MultiplySpecial(a, b, sign);
  if (exp_a == 0) {
    if (sig_a == 0) return F64Zero(sign);
    NormalF64 n = NormaliseSubnormalF64(sig_a);
    exp_a = n.exp;
    sig_a = n.sig;
  }
  if (exp_b == 0) {
    if (sig_b == 0) return F64Zero(sign);
    NormalF64 n = NormaliseSubnormalF64(sig_b);
    exp_b = n.exp;
    sig_b = n.sig;
  }

  // The product of the significands with leading bits at 62 and 63: its
  // high half has its leading bit at 61 or 62, the low half only feeds the
  // sticky bit.
  int exp_z = exp_a + exp_b - 0x3FF;
  uint64_t sig_z = wide::SignificandProduct(sig_a | kF64HiddenBit, sig_b | kF64HiddenBit);
  if (sig_z < 0x4000000000000000ull) {
    --exp_z;
    sig_z <<= 1;
  }
  return RoundPackToF64(sign, exp_z, sig_z);
}
