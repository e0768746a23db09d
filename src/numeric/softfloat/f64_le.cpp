#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

bool f64_le(uint64_t a, uint64_t b) {
  if (F64IsNaN(a) || F64IsNaN(b)) return false;
  bool sign_a = F64Sign(a);
  if (sign_a != F64Sign(b)) return sign_a || ((a | b) << 1) == 0;
  return a == b || (sign_a != (a < b));
}
