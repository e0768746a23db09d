/*
 * Settles NaN first, since TruncateSaturateI16 would saturate it by sign like an infinity.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

int16_t f64_to_i16(uint64_t a) {
  if (F64IsNaN(a)) return INT16_MIN;
  return TruncateSaturateI16(F64Sign(a), F64Exp(a), F64Frac(a) | kF64HiddenBit);
}
