#pragma once

#include "sim/control/types.h"

F64 VectorLength(const Vector3& v);
// VectorLength(v) squared before its root: Sqrt(SquareSum(v)) is VectorLength(v).
F64 SquareSum(const Vector3& v);
// Sqrt(a) < Sqrt(b), for square sums.
bool RootLess(F64 a, F64 b);
// out = a x b, not normalised; out must be neither a nor b.
void NormalVector(const Vector3& a, const Vector3& b, Vector3& out);
// The angle of the direction (x, y) in [0, 2pi), with pi as 3.1415926.
F64 Angle(F64 x, F64 y);
