/*
 * Compares bit patterns once NaNs, unequal even to themselves, are ruled out.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

bool f64_eq(uint64_t a, uint64_t b) {
  if (F64IsNaN(a) || F64IsNaN(b)) return false;
  return a == b || ((a | b) << 1) == 0;  // +0 == -0
}
