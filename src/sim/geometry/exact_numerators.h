// The pixel of a point from the exact numerators of its twist, for the
// software backend.
//
// The twist's binary64 sums (twist_sums.h) round 18 times on their way to
// the numerators X, Y, Z of x = X / det, y = Y / det, z = Z / det.  On the
// integer grid (twist_grid.h) the exact numerators are plain dot products:
// the point with the basis's cross products up x forward, forward x right
// and right x up, which are exact once a view.  Three products and two adds
// per numerator, no rounding.
//
// How far the rounded sums are from them: with every basis value below
// 2^wm and every point coordinate below 2^wp grid units, a numerator's
// chain takes eight roundings (two two-term differences, the cofactor, the
// three products, the two sums), each within 2^-53 of the value it rounds.
// Carried into the numerator, those values add up to less than
// 12 * 2^(2 wm + wp + 1), so every rounded numerator is within
// D = 2^(2 wm + wp - 48) of the exact one.
//
// The pixel: with |Z| >= D * 2^(Q + 12), where zoom + 2^13 < 2^Q, the
// quotients X * zoom / Z and Y * zoom * row / Z of the rounded sums are
// within D * 2^Q / (|Z| - D) <= 2^-11 pixel of those of the exact ones, for
// a pixel less than 2^12 out.  PixelOfNumeratorTops (pixel_estimate.h)
// leaves 2^-9 - 2^-10.9 - 2^-16 for that.  So its estimate from the exact
// numerators, farther than 2^-9 from every integer, truncates as the
// chain's sum does.  |Z| > D also keeps
// the rounded depth's sign, and |X|, |Y| >= 4 D keeps the rounded sums
// nonzero and within one binade of the exact ones, so the quotients'
// sizes are checked on the exact numerators a binade tighter.
//
// Anything else (a point near the eye plane, near the centre lines, of
// unusual size, an estimate near a whole pixel) is left to the rounded sums.
#pragma once

#include "sim/control/types.h"
#include "sim/geometry/twist_factors.h"

#if WINGSIM_SOFT_FLOAT

// The basis's cross products on the grid 2^(2 place), for a usable g.
void PrepareExactCofactors(TwistGrid& g);

// kPixel with s set, or kBehind (with stop_behind) when the depth is below
// zero; kLeft when the rounded sums must decide.  p fits g's grid
// (FitsGrid in twist_grid.cpp).
enum class ExactPixel { kLeft, kBehind, kPixel };
ExactPixel PixelOfExactNumerators(const PointOnGrid& p, const TwistFactors& f,
                                  const F64Divisor& zoom, bool stop_behind, ScreenPoint& s);

#endif
