// The pixel of a view point from a fixed-point estimate, for the software
// backend.
//
// ProjectToPixel's binary64 chain (the depth divided by the zoom, each
// coordinate divided by that quotient, the row scaled, the centre added, the
// sum truncated) rounds each of its steps to within 2^-53 of the step's
// exact value.  For a point less than 2^14 pixels from the centre the
// chain's sum is therefore within 2^-36 of the exact coordinate * zoom /
// depth (* row factor) + centre.  An estimate of that exact value to within
// 2^-46, farther than 2^-30 from every integer, has the integer part, the
// sign and so the truncation of the chain's sum: then the pixel is taken
// from the estimate, with one integer division per point instead of the
// chain's three divisions and its reciprocal.  Any other point (an estimate
// near an integer, a zero, subnormal or far-out operand, an unusual zoom)
// is left to the chain.
#pragma once

#include "sim/control/types.h"

#if WINGSIM_SOFT_FLOAT

// s as ProjectToPixel(q, zoom, s) gives it; false, with s not set, when the
// point is left to the binary64 chain.
bool PixelByEstimate(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s);

// A nonzero binary64 value taken apart: the significand with its leading
// bit at 52, the biased exponent field, the sign.
struct NumeratorParts {
  uint64_t sig;
  int field;
  bool negative;
};

// The same for the view point q = (x / det, y / det, z / det), each quotient
// rounded to binary64 and then to binary32, from the numerators alone (the
// determinant cancels): those two roundings keep each coordinate within
// 2^-23.99 of the exact quotient, so for a pixel less than 2^12 pixels from
// the centre the chain's sum is within 2^-10.9 of the exact x * zoom / z
// (* row factor) + centre, and an estimate farther than 2^-9 from every
// integer truncates as the chain's sum does.  The caller keeps every
// quotient between 2^-100 and 2^100, where binary32 rounding is normal.
bool PixelOfNumerators(const NumeratorParts& x, const NumeratorParts& y, const NumeratorParts& z,
                       const F64Divisor& zoom, ScreenPoint& s);

// A nonzero value's leading 32 bits: |value| = (top + t) * 2^exp with t
// in [0, 1), the top bit of top set.
struct NumeratorTop {
  uint32_t top;
  int exp;
  bool negative;
};

// The same from the leading 32 bits of the numerators, with one 64-bit
// division and 64-bit products: every truncation here (the numerators',
// the zoom's, the row factor's, the quotient's) is within 2^-29 of its
// value, so for a pixel less than 2^12 out the estimate is within 2^-16
// pixel of x * zoom / z (* row factor) + centre for the numerators given.
// A caller whose numerators' quotients are within 2^-11 pixel of the
// rounded ones (exact_numerators.h) keeps the estimate within
// 2^-10.9 + 2^-11 + 2^-16 < 2^-9 of the chain's sum.
bool PixelOfNumeratorTops(const NumeratorTop& x, const NumeratorTop& y, const NumeratorTop& z,
                          const F64Divisor& zoom, ScreenPoint& s);

#endif
