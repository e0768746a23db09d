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
// p on its own grid; not usable when a coordinate is infinite or NaN, all
// are zero, or one is too wide for any view's grid.
PointOnGrid PreparePointOnGrid(const Vector3& p);

enum class GridTwist { kDeclined, kBehind, kDone };
// out as TwistPrepared gives it; with stop_behind, kBehind with out.z alone
// set when the depth is below zero.  kDeclined: out is not set.
GridTwist TwistOnGrid(const Vector3& p, const TwistFactors& f, bool stop_behind, Vector3& out);

// TwistOnGrid and then the pixel under the zoom, for a point of use only as
// a pixel: kPixel with s set, taken from the exact numerators when no
// rounding of the sums can change it (sim/geometry/exact_numerators.h), or
// else straight from the sums when no rounding of the coordinates can
// (sim/geometry/pixel_estimate.h); kPoint
// with out set as TwistOnGrid gives it, for the caller to project; kBehind
// (with stop_behind) when the depth is below zero; kDeclined with neither
// set.
enum class GridProjection { kDeclined, kBehind, kPixel, kPoint };
GridProjection ProjectOnGrid(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                             bool stop_behind, Vector3& out, ScreenPoint& s);
// The same for p prepared by PreparePointOnGrid.
GridProjection ProjectOnGrid(const PointOnGrid& p, const TwistFactors& f, const F64Divisor& zoom,
                             bool stop_behind, Vector3& out, ScreenPoint& s);

#endif
