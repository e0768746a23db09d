#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

uint32_t f32_sqrt(uint32_t a) {
  bool sign = F32Sign(a);
  int exp_a = F32Exp(a);
  uint32_t sig_a = F32Frac(a);

  if (exp_a == kF32ExpMax) {
    if (sig_a) return PropagateNaNF32(a, a);
    return sign ? kF32DefaultNaN : a;
  }
  if ((a << 1) == 0) return a;
  if (sign) return kF32DefaultNaN;
  if (exp_a == 0) {
    NormalF32 n = NormaliseSubnormalF32(sig_a);
    exp_a = n.exp;
    sig_a = n.sig;
  }

  // a = sig * 2^(e - 23) with e = exp_a - 0x7F made even; then
  // sqrt(a) = sqrt(sig << 37) * 2^((e - 60) / 2), the root's leading bit at 30.
  sig_a |= kF32HiddenBit;
  if ((exp_a & 1) == 0) sig_a <<= 1;
  int exp_z = ((exp_a - 0x7F) >> 1) + 0x7E;
  uint64_t n = static_cast<uint64_t>(sig_a) << 37;
  uint64_t root = SquareRootFloor62(n);
  return RoundPackToF32(false, exp_z, static_cast<uint32_t>(root) | (root * root != n));
}
