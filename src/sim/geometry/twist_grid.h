// TwistPrepared's sums on an integer grid (numeric/fixed_grid.h), for the
// software backend: the same operations in the same order, each rounded
// where the binary64 code rounds it, with integer adds and multiplies and no
// exponent alignment.  A point whose operands do not fit the grid, or whose
// result is a zero (whose sign the grid does not keep), is declined and
// takes the binary64 code.
#pragma once

#include "sim/control/types.h"

#if WINGSIM_SOFT_FLOAT

// The view basis and its products on the basis's grid 2^place; a, b and c
// lie on 2^(2 place).
struct TwistGrid {
  GridWide m[9];
  GridValue a, b, c;
  int place = 0;
  int width_m = 0;    // every |m| is below 2^width_m
  int width_abc = 0;  // |a|, |b|, |c| likewise
  bool usable = false;
};

struct TwistFactors;
void PrepareTwistGrid(const Vector3 view[3], const TwistFactors& f, TwistGrid& g);

enum class GridTwist { kDeclined, kBehind, kDone };
// out as TwistPrepared gives it; with stop_behind, kBehind with out.z alone
// set when the depth is below zero.  kDeclined: out is not set.
GridTwist TwistOnGrid(const Vector3& p, const TwistFactors& f, bool stop_behind, Vector3& out);

#endif
