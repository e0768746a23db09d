#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

uint32_t f64_to_f32(uint64_t a) {
  bool sign = F64Sign(a);
  int exp = F64Exp(a);
  uint64_t frac = F64Frac(a);
  if (exp == kF64ExpMax) {
    if (frac) return PackF32(sign, kF32ExpMax, kF32QuietBit | static_cast<uint32_t>(frac >> 29));
    return F32Inf(sign);
  }
  // 52 fraction bits to 30 (23 kept, 7 for rounding), the rest sticky.  A
  // binary64 subnormal is far below binary32's range and rounds to zero.
  uint32_t sig = static_cast<uint32_t>(ShiftRightJam64(frac, 22));
  if ((exp | sig) == 0) return F32Zero(sign);
  return RoundPackToF32(sign, exp - 0x381, sig | 0x40000000u);
}
