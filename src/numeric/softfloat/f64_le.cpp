/*
 * Compares integer order keys, and is false when either operand is NaN.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

bool f64_le(uint64_t a, uint64_t b) {
  return !F64IsNaN(a) && !F64IsNaN(b) && F64OrderKey(a) <= F64OrderKey(b);
}
