// Primitives shared by the operations of the software IEEE library: field
// access, packing, NaN propagation, normalisation, shifting with a sticky bit
// and rounding.  Every operation follows the same plan: unpack, handle the
// special operands (NaN, infinity, zero, subnormal) off the main path, work on
// the significands with extra low bits, then round and pack once.
//
// Rounding convention (binary64): RoundPackToF64 takes a significand whose
// leading bit is bit 62, so the ten bits below the result's last place are
// the rounding bits, and an exponent one less than the result's biased
// exponent (the leading bit carries into the exponent field when packed).
// The value is sig * 2^(exp - 1084).  binary32 is the same with the leading
// bit at bit 30, seven rounding bits and value sig * 2^(exp - 156).
#pragma once

#include <cstdint>

#include "numeric/wide_int.h"

namespace softfloat_detail {

using u128 = unsigned __int128;

// ---- binary64 fields ----

constexpr uint64_t kF64SignBit = 0x8000000000000000ull;
constexpr uint64_t kF64FracMask = 0x000FFFFFFFFFFFFFull;
constexpr uint64_t kF64HiddenBit = 0x0010000000000000ull;
constexpr uint64_t kF64QuietBit = 0x0008000000000000ull;
constexpr uint64_t kF64Infinity = 0x7FF0000000000000ull;
// The NaN x86 produces for an invalid operation.
constexpr uint64_t kF64DefaultNaN = 0xFFF8000000000000ull;
constexpr int kF64ExpMax = 0x7FF;

inline bool F64Sign(uint64_t a) { return a >> 63; }
inline int F64Exp(uint64_t a) { return static_cast<int>((a >> 52) & 0x7FF); }
inline uint64_t F64Frac(uint64_t a) { return a & kF64FracMask; }
inline bool F64IsNaN(uint64_t a) { return (a & ~kF64SignBit) > kF64Infinity; }

// A signed integer that orders binary64 values as numbers (NaNs aside),
// with both zeros mapped to 0.
inline int64_t F64OrderKey(uint64_t a) {
  int64_t mag = static_cast<int64_t>(a & ~kF64SignBit);
  int64_t negative = static_cast<int64_t>(a) >> 63;  // all ones or zero
  return (mag ^ negative) - negative;                // no branch on the sign
}

// Adds rather than ors the fields: a significand with its leading bit at
// bit 52 carries one into the exponent.
inline uint64_t PackF64(bool sign, int exp, uint64_t sig) {
  return (static_cast<uint64_t>(sign) << 63) + (static_cast<uint64_t>(exp) << 52) + sig;
}
inline uint64_t F64Inf(bool sign) { return PackF64(sign, kF64ExpMax, 0); }
inline uint64_t F64Zero(bool sign) { return PackF64(sign, 0, 0); }

// The NaN result of an operation with a NaN operand: the first NaN operand,
// made quiet, as the SSE unit does.
inline uint64_t PropagateNaNF64(uint64_t a, uint64_t b) {
  return (F64IsNaN(a) ? a : b) | kF64QuietBit;
}

// ---- binary32 fields ----

constexpr uint32_t kF32SignBit = 0x80000000u;
constexpr uint32_t kF32FracMask = 0x007FFFFFu;
constexpr uint32_t kF32HiddenBit = 0x00800000u;
constexpr uint32_t kF32QuietBit = 0x00400000u;
constexpr uint32_t kF32Infinity = 0x7F800000u;
constexpr uint32_t kF32DefaultNaN = 0xFFC00000u;
constexpr int kF32ExpMax = 0xFF;

inline bool F32Sign(uint32_t a) { return a >> 31; }
inline int F32Exp(uint32_t a) { return static_cast<int>((a >> 23) & 0xFF); }
inline uint32_t F32Frac(uint32_t a) { return a & kF32FracMask; }
inline bool F32IsNaN(uint32_t a) { return (a & ~kF32SignBit) > kF32Infinity; }

inline uint32_t PackF32(bool sign, int exp, uint32_t sig) {
  return (static_cast<uint32_t>(sign) << 31) + (static_cast<uint32_t>(exp) << 23) + sig;
}
inline uint32_t F32Inf(bool sign) { return PackF32(sign, kF32ExpMax, 0); }
inline uint32_t F32Zero(bool sign) { return PackF32(sign, 0, 0); }

inline uint32_t PropagateNaNF32(uint32_t a, uint32_t b) {
  return (F32IsNaN(a) ? a : b) | kF32QuietBit;
}

// ---- bit primitives ----

inline int CountLeadingZeros64(uint64_t a) { return __builtin_clzll(a); }  // a != 0
inline int CountLeadingZeros32(uint32_t a) { return __builtin_clz(a); }    // a != 0

// a >> dist with every bit shifted out or'ed into bit 0, so that rounding
// still sees an inexact tail.  Any dist >= 1.
inline uint64_t ShiftRightJam64(uint64_t a, unsigned dist) {
  if (dist < 63) return (a >> dist) | ((a << (-dist & 63)) != 0);
  return a != 0;
}
inline uint32_t ShiftRightJam32(uint32_t a, unsigned dist) {
  if (dist < 31) return (a >> dist) | ((a << (-dist & 31)) != 0);
  return a != 0;
}

// A subnormal's fraction (nonzero) scaled so its leading bit is the hidden
// bit, with the exponent that keeps the value.
struct NormalF64 {
  int exp;
  uint64_t sig;
};
inline NormalF64 NormaliseSubnormalF64(uint64_t frac) {
  int shift = CountLeadingZeros64(frac) - 11;
  return {1 - shift, frac << shift};
}
struct NormalF32 {
  int exp;
  uint32_t sig;
};
inline NormalF32 NormaliseSubnormalF32(uint32_t frac) {
  int shift = CountLeadingZeros32(frac) - 8;
  return {1 - shift, frac << shift};
}

// ---- rounding and packing ----

inline uint64_t RoundPackToF64(bool sign, int exp, uint64_t sig) {
  uint64_t round_bits = sig & 0x3FF;
  if (static_cast<unsigned>(exp) >= 0x7FD) {
    if (exp < 0) {
      // Subnormal result: denormalise first, round once.
      sig = ShiftRightJam64(sig, static_cast<unsigned>(-exp));
      exp = 0;
      round_bits = sig & 0x3FF;
    } else if (exp > 0x7FD || sig + 0x200 >= 0x8000000000000000ull) {
      return F64Inf(sign);
    }
  }
  sig = (sig + 0x200) >> 10;
  sig &= ~static_cast<uint64_t>(round_bits == 0x200);  // a tie goes to even
  if (sig == 0) exp = 0;
  return PackF64(sign, exp, sig);
}

// As RoundPackToF64 for any nonzero significand, leading bit anywhere.
inline uint64_t NormRoundPackToF64(bool sign, int exp, uint64_t sig) {
  int shift = CountLeadingZeros64(sig) - 1;
  exp -= shift;
  if (shift >= 10 && static_cast<unsigned>(exp) < 0x7FD) {
    return PackF64(sign, exp, sig << (shift - 10));  // exact, nothing to round
  }
  return RoundPackToF64(sign, exp, sig << shift);
}

inline uint32_t RoundPackToF32(bool sign, int exp, uint32_t sig) {
  uint32_t round_bits = sig & 0x7F;
  if (static_cast<unsigned>(exp) >= 0xFD) {
    if (exp < 0) {
      sig = ShiftRightJam32(sig, static_cast<unsigned>(-exp));
      exp = 0;
      round_bits = sig & 0x7F;
    } else if (exp > 0xFD || sig + 0x40 >= 0x80000000u) {
      return F32Inf(sign);
    }
  }
  sig = (sig + 0x40) >> 7;
  sig &= ~static_cast<uint32_t>(round_bits == 0x40);
  if (sig == 0) exp = 0;
  return PackF32(sign, exp, sig);
}

inline uint32_t NormRoundPackToF32(bool sign, int exp, uint32_t sig) {
  int shift = CountLeadingZeros32(sig) - 1;
  exp -= shift;
  if (shift >= 7 && static_cast<unsigned>(exp) < 0xFD) {
    return PackF32(sign, exp, sig << (shift - 7));
  }
  return RoundPackToF32(sign, exp, sig << shift);
}

// ---- conversion to a 16-bit integer ----

// sign * sig * 2^(exp - 0x433) truncated toward zero and saturated to
// [-32768, 32767], for a significand with its leading bit at 52 or, with
// exp 0, a zero or subnormal one (which truncates to 0).  Written without
// branches on the magnitude: screen coordinates near the ends of the range,
// fractions and saturating values come mixed together.
inline int16_t TruncateSaturateI16(bool sign, int exp, uint64_t sig) {
  int shift = 0x433 - exp;          // to drop the fraction bits
  shift = shift < 0 ? 0 : shift;    // huge: saturates below
  shift = shift > 63 ? 63 : shift;  // |value| < 1: nothing is left
  uint64_t mag = sig >> shift;
  uint64_t limit = sign ? 32768 : 32767;
  mag = mag < limit ? mag : limit;
  int32_t value = static_cast<int32_t>(mag);
  return static_cast<int16_t>(sign ? -value : value);
}

// ---- wide integer helpers ----

// (hi:lo) / d for hi < d, so the quotient fits in 64 bits.
using wide::Divide128By64;
using wide::QuotientRemainder;

// floor(sqrt(n)) for n in [2^60, 2^62); the root is in [2^30, 2^31).
uint64_t SquareRootFloor62(uint64_t n);

// floor(sqrt(n)) for n = s 2^54 with s in [2^52, 2^54), in [2^53, 2^54), and
// whether it is inexact.
struct Root {
  uint64_t root;
  bool inexact;
};
Root SquareRootFloor108(u128 n);
// The two forms behind it: on 128-bit integers (x86-64's) and on 64-bit
// words (every other target's); the tests run both.
Root SquareRootFloor108Wide(u128 n);
Root SquareRootFloor108Words(u128 n);

// Magnitude addition and subtraction behind add and sub: a and b are the
// operands' bit patterns, sign the sign of a (the result's sign before any
// cancellation).
uint64_t F64AddMagnitudes(uint64_t a, uint64_t b, bool sign);
uint64_t F64SubMagnitudes(uint64_t a, uint64_t b, bool sign);
uint32_t F32AddMagnitudes(uint32_t a, uint32_t b, bool sign);
uint32_t F32SubMagnitudes(uint32_t a, uint32_t b, bool sign);

}  // namespace softfloat_detail
