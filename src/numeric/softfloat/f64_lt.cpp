#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

bool f64_lt(uint64_t a, uint64_t b) {
  if (F64IsNaN(a) || F64IsNaN(b)) return false;
  bool sign_a = F64Sign(a);
  // Opposite signs: a is less when it is the negative one, unless both are
  // zeros.  Same signs: the bit patterns order the magnitudes.
  if (sign_a != F64Sign(b)) return sign_a && ((a | b) << 1) != 0;
  return a != b && (sign_a != (a < b));
}
