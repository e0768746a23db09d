#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

// Widening is exact: only NaNs (made quiet, payload kept) and subnormals
// (normalised) need care.
uint64_t f32_to_f64(uint32_t a) {
  bool sign = F32Sign(a);
  int exp = F32Exp(a);
  uint64_t frac = F32Frac(a);
  if (exp == kF32ExpMax) {
    if (frac) return PackF64(sign, kF64ExpMax, kF64QuietBit | (frac << 29));
    return F64Inf(sign);
  }
  if (exp == 0) {
    if (frac == 0) return F64Zero(sign);
    NormalF32 n = NormaliseSubnormalF32(static_cast<uint32_t>(frac));
    // The hidden bit now in n.sig carries one into the exponent.
    return PackF64(sign, n.exp + 0x380 - 1, static_cast<uint64_t>(n.sig) << 29);
  }
  return PackF64(sign, exp + 0x380, frac << 29);
}
