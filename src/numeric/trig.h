// sin, cos and atan of binary64, written once against F64 so that both
// backends compute them with the same correctly rounded steps and therefore
// return the same bits.  Argument reduction is exact for every input.
#pragma once

#include "numeric/number.h"

F64 Sin(F64 x);
F64 Cos(F64 x);
F64 Atan(F64 x);
// sin_x = Sin(x) and cos_x = Cos(x), bit for bit, for about the cost of one.
void SinCos(F64 x, F64& sin_x, F64& cos_x);
