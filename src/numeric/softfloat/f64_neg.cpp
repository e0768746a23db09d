#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

// Only the sign changes, for NaNs too, as the SSE sign-flip does.
uint64_t f64_neg(uint64_t a) { return a ^ kF64SignBit; }
