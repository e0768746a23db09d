// The exact steps of the Cody-Waite reduction in fixed point, for the
// software backend.  x - k (part1 + part2) and its rounding s1, then
// s1 - k part3 and its rounding s2, are exact values on a grid of 2^-96
// (the lowest bit of x > pi/4 is at least 2^-53, that of part3 2^-96) below
// 2^117 in magnitude: one signed 128-bit integer each.  Rounding such an
// integer to the nearest double, with the exact remainder, gives the very
// pairs that the two-sums of the floating-point steps give.
#pragma once

#include <cstdint>

#include "numeric/number.h"
#include "numeric/trig/exact_sum_soft.h"
#include "numeric/wide_int.h"

namespace trig {
namespace reduce_fixed {

using i128 = __int128;
using u128 = unsigned __int128;

// A biased exponent field for a significand (leading bit at 52) counted in
// units of 2^-96.
constexpr int kUnitExponent = 1075 - 96;

// v (units of 2^-96) rounded to nearest even as a double, the exact rest
// v - hi as a double (+0 when v is exact), and hi as an integer again.
struct Rounded {
  F64 hi;
  F64 lo;
  i128 hi_units;
};

inline Rounded RoundUnits(i128 v) {
  using exact_sum::Assemble;
  using exact_sum::AssembleExact;
  if (v == 0) return {F64::FromBits(0), F64::FromBits(0), 0};
  uint64_t sign = v < 0 ? exact_product::kSign : 0;
  u128 magnitude = static_cast<u128>(v < 0 ? -v : v);
  uint64_t high = static_cast<uint64_t>(magnitude >> 64);
  int length =
      high ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(static_cast<uint64_t>(magnitude));
  if (length <= 53) {
    return {F64::FromBits(AssembleExact(sign, kUnitExponent, static_cast<uint64_t>(magnitude))),
            F64::FromBits(0), v};
  }
  int dropped = length - 53;  // at most 64
  uint64_t kept = static_cast<uint64_t>(magnitude >> dropped);
  u128 rest = magnitude & ((static_cast<u128>(1) << dropped) - 1);
  u128 half = static_cast<u128>(1) << (dropped - 1);
  bool round_up = rest > half || (rest == half && (kept & 1) != 0);
  kept += round_up;  // a carry to 2^53 moves into the exponent field
  Rounded r;
  r.hi = F64::FromBits(Assemble(sign, kUnitExponent + dropped, kept));
  u128 hi_magnitude = static_cast<u128>(kept) << dropped;
  r.hi_units = v < 0 ? -static_cast<i128>(hi_magnitude) : static_cast<i128>(hi_magnitude);
  i128 error = v - r.hi_units;  // |error| <= half <= 2^63
  if (error == 0) {
    r.lo = F64::FromBits(0);
  } else {
    uint64_t error_magnitude = static_cast<uint64_t>(error < 0 ? -error : error);
    r.lo = F64::FromBits(
        AssembleExact(error < 0 ? exact_product::kSign : 0, kUnitExponent, error_magnitude));
  }
  return r;
}

// A double's value in units of 2^-96, for a normal double of at least 2^-53
// below 2^20.
inline u128 ToUnits(F64 x) {
  uint64_t bits = x.ToBits();
  int exponent = static_cast<int>(bits >> 52) & 0x7ff;
  u128 significand = (bits & exact_product::kFractionMask) | exact_product::kHiddenBit;
  return significand << (exponent - kUnitExponent);
}

}  // namespace reduce_fixed

// A part of pi/2 as an integer multiple of 2^-96: part = significand <<
// shift, or a shift of -1 for a part off that grid.
struct PartInUnits {
  uint64_t significand;
  int shift;
};

constexpr PartInUnits ToPartInUnits(F64 part) {
  uint64_t bits = part.ToBits();
  int shift = static_cast<int>(bits >> 52) - reduce_fixed::kUnitExponent;
  uint64_t significand = (bits & exact_product::kFractionMask) | exact_product::kHiddenBit;
  for (; shift < 0; ++shift) {
    if (significand & 1) return {0, -1};  // off the grid
    significand >>= 1;
  }
  return {significand, shift};
}

// What the two-sums of the reduction of abs_x by k (0 <= k < 2^20) leave:
// s1 = x - k (part1 + part2) rounded, its rest, and s2 = s1 - k part3
// rounded with its rest.
struct ReductionSteps {
  F64 s1_lo;
  F64 s2_hi;
  F64 s2_lo;
};

inline reduce_fixed::i128 Multiple(uint64_t k, PartInUnits part) {
  return static_cast<reduce_fixed::i128>(wide::MulU64ByU32(part.significand, k)) << part.shift;
}

inline ReductionSteps ReduceInUnits(F64 abs_x, uint64_t k, PartInUnits part1, PartInUnits part2,
                                    PartInUnits part3) {
  using namespace reduce_fixed;
  i128 a = static_cast<i128>(ToUnits(abs_x)) - Multiple(k, part1) - Multiple(k, part2);
  Rounded s1 = RoundUnits(a);
  Rounded s2 = RoundUnits(s1.hi_units - Multiple(k, part3));
  return {s1.lo, s2.hi, s2.lo};
}

}  // namespace trig
