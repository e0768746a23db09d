#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

// Written without branches on the magnitude: screen coordinates near the
// ends of the range, fractions and saturating values come mixed together.
int16_t f64_to_i16(uint64_t a) {
  if (F64IsNaN(a)) return INT16_MIN;
  bool sign = F64Sign(a);
  int shift = 0x433 - F64Exp(a);    // to drop the fraction bits
  shift = shift < 0 ? 0 : shift;    // huge: saturates below
  shift = shift > 63 ? 63 : shift;  // |a| < 1 (subnormals too): nothing is left
  uint64_t mag = (F64Frac(a) | kF64HiddenBit) >> shift;
  uint64_t limit = sign ? 32768 : 32767;
  mag = mag < limit ? mag : limit;
  int32_t value = static_cast<int32_t>(mag);
  return static_cast<int16_t>(sign ? -value : value);
}
