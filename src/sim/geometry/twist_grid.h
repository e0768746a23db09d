// TwistPrepared's sums on an integer grid (numeric/fixed_grid.h), for the
// software backend: the same operations in the same order, each rounded
// where the binary64 code rounds it, with integer adds and multiplies and no
// exponent alignment.  A point whose operands do not fit the grid, or whose
// result is a zero (whose sign the grid does not keep), is declined and
// takes the binary64 code.
#pragma once

#include "sim/control/types.h"
#include "sim/geometry/twist_factors.h"

#if WINGSIM_SOFT_FLOAT

void PrepareTwistGrid(const Vector3 view[3], const TwistFactors& f, TwistGrid& g);

enum class GridTwist { kDeclined, kBehind, kDone };
// out as TwistPrepared gives it; with stop_behind, kBehind with out.z alone
// set when the depth is below zero.  kDeclined: out is not set.
GridTwist TwistOnGrid(const Vector3& p, const TwistFactors& f, bool stop_behind, Vector3& out);

#endif
