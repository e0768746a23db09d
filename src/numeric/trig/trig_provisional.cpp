// Provisional: the C library's functions for the hardware build, until the
// project's own implementation lands.
#if !WINGSIM_SOFT_FLOAT
#include <cmath>

#include "numeric/trig.h"

F64 Sin(F64 x) { return F64::Raw(std::sin(x.v)); }
F64 Cos(F64 x) { return F64::Raw(std::cos(x.v)); }
F64 Atan(F64 x) { return F64::Raw(std::atan(x.v)); }
#endif
