#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

int16_t f64_to_i16(uint64_t a) {
  bool sign = F64Sign(a);
  int exp = F64Exp(a);
  if (F64IsNaN(a)) return INT16_MIN;
  if (exp < 0x3FF) return 0;                                   // |a| < 1
  if (exp >= 0x3FF + 15) return sign ? INT16_MIN : INT16_MAX;  // |a| >= 2^15
  int shift = 52 - (exp - 0x3FF);
  int32_t mag = static_cast<int32_t>((F64Frac(a) | kF64HiddenBit) >> shift);
  return static_cast<int16_t>(sign ? -mag : mag);
}
