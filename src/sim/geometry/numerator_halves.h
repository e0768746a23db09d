// The exact numerators in 64-bit words, for targets without a 64 x 64 ->
// 128-bit multiply (WebAssembly).
//
// A numerator is a row of cofactors times a point: three products of a
// cofactor below 2^63 and a coordinate, summed.  There each 128-bit product
// is four 64-bit multiplies and each 128-bit add a carry.  But flight points
// are narrow on their grid: with every coordinate below 2^30, and each
// cofactor split once a view into c = high 2^32 + low, low in [-2^31, 2^31)
// and |high| <= 2^31, each of the six products high p and low p is below
// 2^61 in magnitude and each sum of three below 2^63.  The numerator is then
// the high sum times 2^32 plus the low sum: six 64-bit multiplies and one
// 128-bit shift and add.
//
// The cofactors themselves fit 64 bits when every basis value is below
// 2^31: each product below 2^62, each difference below 2^63.
#pragma once

#include <cstdint>

#include "numeric/fixed_grid.h"

namespace numerator_halves {

// The widest basis values whose cofactors fit 64 bits, and the widest
// coordinates whose products with cofactor halves sum in 64 bits.
constexpr int kWidestBasis = 31;
constexpr int kWidestPoint = 30;

struct CofactorHalves {
  int64_t high;
  int64_t low;
};

// c = high 2^32 + low with low the sign-extended low word; for |c| < 2^63.
constexpr CofactorHalves SplitCofactor(int64_t c) {
  const auto low = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(c)));
  // c >> 32 is at most 2^31 - 1, so the carry from a negative low fits.
  return {(c >> 32) + (low < 0 ? 1 : 0), low};
}

// u1 v2 - u2 v1 for basis values below 2^kWidestBasis, exact.
constexpr int64_t NarrowCross(int64_t u1, int64_t v2, int64_t u2, int64_t v1) {
  return u1 * v2 - u2 * v1;
}

// high[i] 2^32 + low[i] times p[i], summed, for the halves of cofactors
// below 2^63 and coordinates below 2^kWidestPoint, exact.
constexpr GridInt NumeratorFromHalves(const int64_t* high, const int64_t* low, const GridWide* p) {
  const int64_t high_sum = high[0] * p[0].v + high[1] * p[1].v + high[2] * p[2].v;
  const int64_t low_sum = low[0] * p[0].v + low[1] * p[1].v + low[2] * p[2].v;
  return static_cast<GridInt>(high_sum) * (GridInt{1} << 32) + low_sum;
}

}  // namespace numerator_halves
