/*
 * Adds by sign: equal signs add the magnitudes, opposite signs subtract them, a's sign leading.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

uint64_t f64_add(uint64_t a, uint64_t b) {
  bool sign_a = F64Sign(a);
  if (sign_a == F64Sign(b)) return F64AddMagnitudes(a, b, sign_a);
  return F64SubMagnitudes(a, b, sign_a);
}
