// The twist's grid operands in 64-bit words, for targets without a
// 64 x 64 -> 128-bit multiply (WebAssembly).
//
// There numeric/fixed_grid.h's products are several 64-bit multiplies each.
// With every basis and point value below 2^31, as in flight, the twist's
// products are narrower: a basis value times a point value is at most
// (2^31 - 1)^2, one 64-bit multiply, and a difference of two such products
// stays below 2^63 - 2^32, as does its rounding to 53 bits; that, or a
// cofactor a, b or c below 2^63, times a basis or point value is a product
// by a factor below 2^31 (MulByNarrow).  Each operation rounds where its
// grid form rounds and is counted as it is.
#pragma once

#include <cstdint>

#include "numeric/fixed_grid.h"

namespace short_grid {

// The widest values the forms below take: basis and point values, and
// the cofactors multiplied by them.
constexpr int kWidestOperand = 31;
constexpr int kWidestFactor = 63;

struct ShortWide {
  int64_t v;
};
struct ShortExact {
  int64_t v;
};

// The products and differences wrap as unsigned words would: within the
// widths they never do, and beyond them the result is plainly wrong rather
// than whatever the compiler makes of an overflow.
inline ShortExact operator*(ShortWide a, ShortWide b) {
  SOFT_COUNT(kMul);
  SOFT_COUNT(kExactProduct);
  SOFT_COUNT(kOnGrid);
  return ShortExact{static_cast<int64_t>(static_cast<uint64_t>(a.v) * static_cast<uint64_t>(b.v))};
}
inline GridValue operator-(ShortExact a, ShortExact b) {
  SOFT_COUNT(kSub);
  SOFT_COUNT(kExactSum);
  SOFT_COUNT(kOnGrid);
  const auto difference =
      static_cast<int64_t>(static_cast<uint64_t>(a.v) - static_cast<uint64_t>(b.v));
  return GridValue{RoundTo53Bits(difference)};
}
// a below 2^kWidestFactor.
inline GridValue operator*(GridValue a, ShortWide b) {
  SOFT_COUNT(kMul);
  SOFT_COUNT(kOnGrid);
  return GridValue{RoundTo53Bits(MulByNarrow(static_cast<int64_t>(a.v), b.v))};
}

}  // namespace short_grid
