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

// The airplane's axes and position taken apart once a frame, per world
// component: the right, forward and up axes' components on one grid.
struct PlacementGrid {
  GridWide axes[3][3];
  int axes_place[3];
  int axes_width[3];
  GridParts position[3];
  int position_place[3];
  GridWide position_odd[3];  // the position over 2^position_place
  bool usable[3];
};
void PreparePlacementGrid(const Vector3& right, const Vector3& forward, const Vector3& up,
                          const Vector3& at, PlacementGrid& g);

// A body point's components on one grid.
struct BodyOnGrid {
  GridWide v[3];
  int place;
  int width;
  bool usable;
};
BodyOnGrid PrepareBody(const Vector3& point);

// World component 0, 1 or 2 of the body point; false when declined.
bool PlaceOnGrid(const BodyOnGrid& body, const PlacementGrid& g, int component, F32& out);

#endif
