// Shared pieces of Sin, Cos and Atan: double-double arithmetic built from
// correctly rounded + - * alone (no fused multiply-add), bit-level helpers,
// argument reduction by pi/2, and the kernels on the reduced argument.
//
// Everything here uses only the operations of F64 and integer arithmetic on
// bit patterns, so both backends take exactly the same rounding steps.
#pragma once

#include <cstdint>

#include "numeric/number.h"
#if WINGSIM_SOFT_FLOAT
#include "numeric/trig/exact_product_soft.h"
#include "numeric/trig/exact_sum_soft.h"
#endif

namespace trig {

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2 (about 106 bits).
struct DD {
  F64 hi;
  F64 lo;
};

constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kExponentMask = 0x7ff0000000000000ull;
constexpr uint64_t kMantissaMask = 0x000fffffffffffffull;
constexpr uint64_t kQuietBit = 0x0008000000000000ull;
constexpr uint64_t kDefaultNaN = 0x7ff8000000000000ull;

constexpr F64 kZeroF = F64::FromBits(0x0000000000000000ull);
constexpr F64 kOneF = F64::FromBits(0x3ff0000000000000ull);
constexpr F64 kSplitter = F64::FromBits(0x41a0000002000000ull);      // 2^27 + 1
constexpr F64 kRoundShifter = F64::FromBits(0x4338000000000000ull);  // 1.5 * 2^52
constexpr F64 kTableScale = F64::FromBits(0x4050000000000000ull);    // 64
constexpr F64 kTableStep = F64::FromBits(0x3f90000000000000ull);     // 1/64

// pi/2 as a double-double, and 2/pi rounded.
constexpr F64 kPiOverTwoHi = F64::FromBits(0x3ff921fb54442d18ull);
constexpr F64 kPiOverTwoLo = F64::FromBits(0x3c91a62633145c07ull);
constexpr F64 kTwoOverPi = F64::FromBits(0x3fe45f306dc9c883ull);

// Bit patterns of |x| thresholds; for non-negative doubles the order of the
// patterns is the order of the values.
constexpr uint64_t kPiOverFourBits = 0x3fe921fb54442d18ull;  // round(pi/4)
constexpr uint64_t kTwoPow20Bits = 0x4130000000000000ull;

inline uint64_t AbsBits(F64 x) { return x.ToBits() & ~kSignBit; }
inline F64 Abs(F64 x) { return F64::FromBits(AbsBits(x)); }
inline bool IsNegative(F64 x) { return (x.ToBits() & kSignBit) != 0; }
inline bool IsNaN(F64 x) { return AbsBits(x) > kExponentMask; }
inline bool IsInfinite(F64 x) { return AbsBits(x) == kExponentMask; }
// A NaN operand comes back quiet, with its sign and payload kept.
inline F64 QuietNaN(F64 x) { return F64::FromBits(x.ToBits() | kQuietBit); }
inline F64 DefaultNaN() { return F64::FromBits(kDefaultNaN); }

// s + e == a + b exactly, for any a and b (Knuth).
inline DD KnuthTwoSum(F64 a, F64 b) {
  F64 s = a + b;
  F64 b_part = s - a;
  F64 a_part = s - b_part;
  return {s, (a - a_part) + (b - b_part)};
}

// s + e == a + b exactly, for any a and b, barring overflow.  The software
// backend forms the same pair from the integer sum where it can.
inline DD TwoSum(F64 a, F64 b) {
#if WINGSIM_SOFT_FLOAT
  DD s;
  if (IntegerTwoSum(a, b, s.hi, s.lo)) return s;
#endif
  return KnuthTwoSum(a, b);
}

// s + e == a + b exactly, provided |a| >= |b| or a == 0: then the same pair
// as TwoSum, which the software backend forms instead.
inline DD FastTwoSum(F64 a, F64 b) {
#if WINGSIM_SOFT_FLOAT
  DD pair;
  if (IntegerTwoSum(a, b, pair.hi, pair.lo)) return pair;
#endif
  F64 s = a + b;
  return {s, b - (s - a)};
}

// Dekker's split: hi holds the top 26 bits of a, lo the rest (|a| < 2^995).
inline DD Split(F64 a) {
  F64 c = kSplitter * a;
  F64 hi = c - (c - a);
  return {hi, a - hi};
}

// p + e == a * b exactly, barring underflow and overflow (Dekker).
inline DD DekkerTwoProd(F64 a, F64 b) {
  F64 p = a * b;
  DD as = Split(a);
  DD bs = Split(b);
  F64 e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// p + e == a * b exactly, barring underflow and overflow.  The software
// backend forms the same pair from the integer product where it can.
inline DD TwoProd(F64 a, F64 b) {
#if WINGSIM_SOFT_FLOAT
  DD p;
  if (IntegerTwoProd(a, b, p.hi, p.lo)) return p;
#endif
  return DekkerTwoProd(a, b);
}

inline DD Negate(DD a) { return {-a.hi, -a.lo}; }

// The integer nearest to t (0 <= t < 2^51, ties to even), as a double and
// as an integer.  Adding 1.5 * 2^52 rounds t to an integer; the software
// backend rounds the significand directly, which gives the same integer.
inline F64 RoundToInteger(F64 t, int64_t& n) {
#if WINGSIM_SOFT_FLOAT
  n = static_cast<int64_t>(RoundedInteger(t.ToBits()));
  return IntegerToF64(static_cast<uint64_t>(n));
#else
  F64 shifted = t + kRoundShifter;
  n = static_cast<int64_t>(shifted.ToBits() & kMantissaMask) - (int64_t{1} << 51);
  return shifted - kRoundShifter;
#endif
}

// The table point nearest to u, 0 <= u <= 1: the integer nearest to 64 u.
inline int NearestTableIndex(F64 u) {
  int64_t n;
#if WINGSIM_SOFT_FLOAT
  // 64 u by the exponent field: exact for a normal u, and for a zero or
  // subnormal u still a value below 1/2, which rounds to 0 as 64 u does.
  n = static_cast<int64_t>(RoundedInteger(u.ToBits() + (uint64_t{6} << 52)));
#else
  RoundToInteger(u * kTableScale, n);
#endif
  return static_cast<int>(n);
}

// index / 64 for 0 < index <= 64, exactly.
inline F64 TableArgument(int index) {
#if WINGSIM_SOFT_FLOAT
  return F64::FromBits(IntegerToF64(static_cast<uint64_t>(index)).ToBits() - (uint64_t{6} << 52));
#else
  return F64FromInt(index) * kTableStep;
#endif
}

// pi/2 - atan_i for the double-double atan_i = atan(i / 64) of the table.
inline DD AtanComplement(DD atan_i) {
  DD rest = TwoSum(kPiOverTwoHi, -atan_i.hi);
  return FastTwoSum(rest.hi, rest.lo + (kPiOverTwoLo - atan_i.lo));
}

// x = r + quadrant * pi/2 (mod 2 pi), with |r| <= about pi/4.
struct Reduced {
  DD r;
  int quadrant;  // 0 .. 3
};

// Reduces |x| for finite |x| > pi/4.
Reduced ReducePiOverTwo(F64 abs_x);
// The exact reduction for any finite |x| > pi/4, from the bits of 2/pi.
Reduced ReducePayneHanek(F64 abs_x);

// sin and cos of a reduced argument |r| <= about pi/4, correctly rounded on
// all but a tiny fraction of arguments.
F64 SinKernel(DD r);
F64 CosKernel(DD r);
// Both at once: exactly SinKernel(r) and CosKernel(r).
void SinCosKernel(DD r, F64& sin_r, F64& cos_r);

// Table points i / 64: sin and cos (hi, lo, hi, lo) for i = 0 .. 52, atan
// (hi, lo) for i = 0 .. 64.
constexpr int kSinCosEntries = 53;
constexpr int kAtanEntries = 65;
extern const uint64_t kSinCosTable[kSinCosEntries][4];
extern const uint64_t kAtanTable[kAtanEntries][2];
// pi/2 - atan(i / 64) (hi, lo) for i = 0 .. 64, as AtanComplement forms it.
extern const uint64_t kAtanComplementTable[kAtanEntries][2];
// The first 1280 bits of the fraction of 2/pi, most significant word first.
constexpr int kTwoOverPiWords = 20;
extern const uint64_t kTwoOverPiBits[kTwoOverPiWords];

}  // namespace trig
