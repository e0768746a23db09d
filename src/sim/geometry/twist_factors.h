// The products of one view that twisting many points with it uses: the
// basis, its cofactors and determinant, and, for the software backend, the
// same on an integer grid.  Below both the view (view.h) and the grid's
// sums (twist_grid.h), which fill and read them.
#pragma once

#include "sim/control/types.h"

#if WINGSIM_SOFT_FLOAT

#include "sim/geometry/short_grid.h"

// The view basis and its products on the basis's grid 2^place; a, b and c
// lie on 2^(2 place).
struct TwistGrid {
  GridWide m[9];
  GridValue a, b, c;
  int place = 0;
  int width_m = 0;    // every |m| is below 2^width_m
  int width_abc = 0;  // |a|, |b|, |c| likewise
  // up x forward, forward x right, right x up, exact on 2^(2 place); the
  // same in 64 bits when narrow (every one below 2^63), and where products
  // are formed from halves, split into them (numerator_halves.h).
  GridInt cofactors[9];
  int64_t narrow_cofactors[9];
  int64_t cofactor_high[9];
  int64_t cofactor_low[9];
  // The basis for the short forms (short_grid.h), when they take it.
  short_grid::ShortWide short_m[9];
  bool short_basis = false;
  bool narrow = false;
  bool usable = false;
};

// A point's coordinates on a grid of its own (the place of the lowest set
// bit among them), and the widest one's width there.  They depend on the
// point alone, so a point that does not move can keep them.
struct PointOnGrid {
  GridWide v[3];
  int place = 0;
  int width = 0;
  bool usable = false;
};

#endif

// The products that depend on the view alone (and the determinant), formed
// once for many points; kept unpacked, the determinant prepared as a
// divisor.
struct TwistFactors {
  F32Wide m[9];         // the basis, right, up, forward
  F64Unpacked a, b, c;  // m4 m8 - m7 m5, m1 m8 - m7 m2, m1 m5 - m4 m2
  F64Divisor det;       // m0 a - m3 b + m6 c
#if WINGSIM_SOFT_FLOAT
  TwistGrid grid;  // the same on an integer grid, when it fits one
#endif
};
