// The view vectors without trigonometry, for the software backend.
//
// CalcViewVectors aims the view with two angles, h = Angle(ty, -tx) and
// e = Angle(-tz, r), and their sines and cosines, and keeps only binary32
// roundings of those sines and cosines and of their products.  An angle of
// Angle(x, y) is atan(y / x) plus 0, kPi or kTwoPi (the program's rounded
// pi and twice it).  So its sine and cosine are those of the direction
// (x, y) turned by that constant, which a square root, a division and a
// rotation by the constant's sine and cosine give with a few binary64
// operations instead of two arctangents and two sine-cosine evaluations.
//
// Each binary64 step of the trigonometric path (quotient, arctangent, sum,
// sine and cosine) errs by at most an ulp or so, which keeps each of its
// sines and cosines within 2^-49.9 of the exact value at its rounded angle.
// The estimate's roundings (the square sum, the root, the quotient, the
// rotation's two products and sum, and the rotation constant's own) keep it
// within 2^-50.2 of the same exact value.  A product with the binary32 sine
// or cosine of the elevation adds two roundings: every value the path
// narrows to binary32 lies within 2^-48.7 of the estimate's.  An estimate
// farther than 2^-46 from every point halfway between two binary32 numbers
// (and at least 2^-17 in magnitude) therefore narrows to the same binary32
// as the path's value.  Any other target is left to the trigonometric path.
#pragma once

#include "sim/control/types.h"

// The sine and cosine of Angle(x, y) to within 2^-50.2 of the exact ones at
// that angle's exact value (atan(y / x) plus its constant); false for a zero
// or non-finite operand.
bool EstimateAngleSinCos(F32 x, F32 y, F64& sin_angle, F64& cos_angle);

// True when every value within 2^-46 of v narrows to the same normal
// binary32 number as v (and |v| >= 2^-17).
bool NarrowsAlikeNearby(F64 v);

// view as CalcViewVectors(target, view) gives it, for a target whose x is not
// zero; false, with view not set, when the target is left to the
// trigonometric path.
bool ViewVectorsByEstimate(const Vector3& target, Vector3 view[3]);
