#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

uint64_t f64_sqrt(uint64_t a) {
  bool sign = F64Sign(a);
  int exp_a = F64Exp(a);
  uint64_t sig_a = F64Frac(a);

  if (exp_a == kF64ExpMax) {
    if (sig_a) return PropagateNaNF64(a, a);
    return sign ? kF64DefaultNaN : a;
  }
  if ((a << 1) == 0) return a;  // sqrt(-0) is -0
  if (sign) return kF64DefaultNaN;
  if (exp_a == 0) {
    NormalF64 n = NormaliseSubnormalF64(sig_a);
    exp_a = n.exp;
    sig_a = n.sig;
  }

  // a = sig * 2^(e - 52) with e = exp_a - 0x3FF; make e even, then
  // sqrt(a) = sqrt(sig << 54) * 2^((e - 106) / 2).  The 54-bit floor root
  // and whether it is exact are all the rounding needs: moved up to a
  // leading bit at 62, its last bit is the round bit and the exactness the
  // sticky bit.
  sig_a |= kF64HiddenBit;
  if ((exp_a & 1) == 0) sig_a <<= 1;
  int exp_z = ((exp_a - 0x3FF) >> 1) + 0x3FE;
  Root r = SquareRootFloor108(static_cast<u128>(sig_a) << 54);
  return RoundPackToF64(false, exp_z, (r.root << 9) | r.inexact);
}
