/*
 * Subtracts by sign: equal signs subtract the magnitudes, opposite signs add them under a's sign.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

uint32_t f32_sub(uint32_t a, uint32_t b) {
  bool sign_a = F32Sign(a);
  if (sign_a == F32Sign(b)) return F32SubMagnitudes(a, b, sign_a);
  return F32AddMagnitudes(a, b, sign_a);
}
