// A body point's world coordinate on an integer grid (numeric/fixed_grid.h),
// for the software backend: body.x * right + body.y * forward + body.z * up
// + position, the three products exact, each sum rounded where the binary64
// code rounds it, with integer multiplies and adds and no exponent
// alignment.  A coordinate whose operands do not fit the grid, or whose sum
// is zero (whose sign the grid does not keep), is declined and takes the
// binary64 code.
#pragma once

#include "sim/control/types.h"

#if WINGSIM_SOFT_FLOAT

// The coordinate from its operands taken apart: the body point's three
// components, the matching components of the right, forward and up axes,
// and the position's; false when declined.
bool PlaceOnGrid(const GridParts (&body)[3], const GridParts (&axes)[3], const GridParts& position,
                 F32& out);

#endif
