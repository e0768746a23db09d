#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

namespace {

// floor(sqrt(n)) for n in [2^124, 2^126) and whether it is inexact.
struct Root {
  uint64_t root;
  bool inexact;
};
Root SquareRootFloor126(u128 n) {
  uint64_t hi = static_cast<uint64_t>(n >> 64);
  uint64_t lo = static_cast<uint64_t>(n);
  // The root of the high half is good to 31 bits; one Newton step (from
  // below, so it lands at or just above the root) leaves an error of a few
  // units at most.
  uint64_t x = SquareRootFloor62(hi) << 32;
  uint64_t q = Divide128By64(hi, lo, x).quotient;
  x += (q - x) >> 1;
  while (static_cast<u128>(x) * x > n) --x;
  return {x, static_cast<u128>(x) * x != n};
}

}  // namespace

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
  // sqrt(a) = sqrt(sig << 72) * 2^((e - 124) / 2) with the root's leading
  // bit at 62.
  sig_a |= kF64HiddenBit;
  if ((exp_a & 1) == 0) sig_a <<= 1;
  int exp_z = ((exp_a - 0x3FF) >> 1) + 0x3FE;
  Root r = SquareRootFloor126(static_cast<u128>(sig_a) << 72);
  return RoundPackToF64(false, exp_z, r.root | r.inexact);
}
