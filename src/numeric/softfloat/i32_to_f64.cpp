/*
 * Shifts the magnitude's leading bit to bit 52 and packs without rounding.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

// Every int32_t is exact in binary64.
uint64_t i32_to_f64(int32_t a) {
  if (a == 0) return 0;
  bool sign = a < 0;
  uint64_t mag = sign ? -static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  int shift = CountLeadingZeros64(mag) - 11;
  // The leading bit adds one to the exponent: for 1, shift is 52 and 0x3FE becomes 0x3FF.
  return PackF64(sign, 0x432 - shift, mag << shift);
}
