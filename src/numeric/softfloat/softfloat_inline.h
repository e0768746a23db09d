// Inline entry points of the software IEEE library for the common case.
//
// In a simulation frame nearly every operand is a normal number and nearly
// every result is normal too.  Each *_inline function below handles exactly
// that case in a few integer instructions, inlined at the call site, then
// settles zero operands (the commonest operands after normal ones, such as
// the zero component of a basis vector) there too, and passes the rest
// (subnormals, infinities, NaNs, results that overflow or underflow) to the
// full operation of softfloat.h.  Both entry points give the same bits for
// every operand.
//
// The fast paths keep the full operations' significand layout (leading bit
// at 62 after normalising, ten rounding bits, a sticky bit at 0), so they
// round the same exact value the same way.
#pragma once

#include <cstdint>

#include "numeric/softfloat/soft_op_counts.h"
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

namespace softfloat_detail {

// A biased exponent field of 1 ... max - 1: a normal, finite number.
inline bool IsNormalF64(uint64_t a) { return static_cast<unsigned>(F64Exp(a) - 1) < 0x7FE; }
inline bool IsNormalF32(uint32_t a) { return static_cast<unsigned>(F32Exp(a) - 1) < 0xFE; }

// a >> dist with the bits shifted out or'ed into bit 0, for any dist,
// including 0 (nothing shifted out).  The caller keeps the top bit clear, so
// dist >= 63 leaves just the sticky bit.
inline uint64_t ShiftRightJamAny64(uint64_t a, unsigned dist) {
  dist = dist < 63 ? dist : 63;
  return (a >> dist) | ((a & ((uint64_t{1} << dist) - 1)) != 0);
}

// RoundPackToF64 where the result is known to be normal and finite:
// exp in [0, 0x7FD), leading bit of sig at 62.  Rounding may carry into the
// exponent, at most up to 0x7FE.  Adding just under half a unit, plus one
// more when the last kept bit is odd, carries exactly when the value rounds
// up (to nearest, ties to even).
inline uint64_t RoundNormalF64(uint64_t sign_bit, int exp, uint64_t sig) {
  sig = (sig + 0x1FF + ((sig >> 10) & 1)) >> 10;
  return sign_bit + (static_cast<uint64_t>(exp) << 52) + sig;
}

inline bool RoundsToNormalF64(int exp) { return static_cast<unsigned>(exp) < 0x7FD; }

// a + b for normal a and b; false when the sum is zero-free but not normal
// (overflow, or cancellation into the subnormal range).
inline bool AddNormalsF64(uint64_t a, uint64_t b, uint64_t* z) {
  // The operand of larger magnitude gives the sign and the exponent.
  uint64_t mag_a = a & ~kF64SignBit;
  uint64_t mag_b = b & ~kF64SignBit;
  // Which one that is changes from call to call: picked with a mask, not a
  // branch.
  uint64_t swap = (a ^ b) & -static_cast<uint64_t>(mag_a < mag_b);
  uint64_t big = a ^ swap;
  uint64_t small = b ^ swap;
  int exp_big = F64Exp(big);
  // Leading bits at 61: a carry of the sum stays inside 63 bits.
  uint64_t sig_big = (F64Frac(big) | kF64HiddenBit) << 9;
  uint64_t sig_small = (F64Frac(small) | kF64HiddenBit) << 9;
  sig_small = ShiftRightJamAny64(sig_small, static_cast<unsigned>(exp_big - F64Exp(small)));
  // Opposite signs subtract: two's complement negation without a branch.
  uint64_t negate = -((a ^ b) >> 63);
  uint64_t sig = sig_big + ((sig_small ^ negate) - negate);
  if (sig == 0) {  // x - x is +0 when rounding to nearest
    *z = 0;
    return true;
  }
  // Only a cancellation (exponents at most one apart, nothing jammed) moves
  // the leading bit down by more than one place.
  int shift = CountLeadingZeros64(sig) - 1;
  int exp = exp_big - shift;
  if (!RoundsToNormalF64(exp)) return false;
  *z = RoundNormalF64(big & kF64SignBit, exp, sig << shift);
  return true;
}

inline bool MultiplyNormalsF64(uint64_t a, uint64_t b, uint64_t* z) {
  // With leading bits at 62 and 63 the product's high half has its leading
  // bit at 61 or 62; the low half only feeds the sticky bit.
  uint64_t sig = wide::SignificandProduct(F64Frac(a) | kF64HiddenBit, F64Frac(b) | kF64HiddenBit);
  int low = sig < 0x4000000000000000ull;
  int exp = F64Exp(a) + F64Exp(b) - 0x3FF - low;
  if (!RoundsToNormalF64(exp)) return false;
  *z = RoundNormalF64((a ^ b) & kF64SignBit, exp, sig << low);
  return true;
}

inline bool DivideNormalsF64(uint64_t a, uint64_t b, uint64_t* z) {
  uint64_t sig_a = F64Frac(a) | kF64HiddenBit;
  uint64_t sig_b = F64Frac(b) | kF64HiddenBit;
  int low = sig_a < sig_b;
  int exp = F64Exp(a) - F64Exp(b) + 0x3FE - low;
  if (!RoundsToNormalF64(exp)) return false;
  sig_a <<= low;
  // sig_a / sig_b is in [1, 2): (sig_a << 62) / sig_b has its leading bit at
  // 62, and a nonzero remainder is the sticky bit.
  QuotientRemainder qr = Divide128By64(sig_a >> 2, sig_a << 62, sig_b);
  *z = RoundNormalF64((a ^ b) & kF64SignBit, exp, qr.quotient | (qr.remainder != 0));
  return true;
}

inline bool IsZeroF64(uint64_t a) { return (a << 1) == 0; }

// Sums with a zero operand and a normal or zero one, the commonest operands
// after normal ones.  x + 0 is x; 0 + 0 is -0 only when both are -0.
inline bool AddZeroF64(uint64_t a, uint64_t b, uint64_t* z) {
  if (IsZeroF64(b) && IsNormalF64(a)) {
    *z = a;
  } else if (IsZeroF64(a) && (IsNormalF64(b) || IsZeroF64(b))) {
    *z = IsZeroF64(b) ? a & b : b;
  } else {
    return false;
  }
  return true;
}

// A product with a zero operand and a normal or zero one: a signed zero.
inline bool MultiplyZeroF64(uint64_t a, uint64_t b, uint64_t* z) {
  bool zero_a = IsZeroF64(a), zero_b = IsZeroF64(b);
  if (!((zero_a && (zero_b || IsNormalF64(b))) || (zero_b && IsNormalF64(a)))) return false;
  *z = (a ^ b) & kF64SignBit;
  return true;
}

}  // namespace softfloat_detail

[[gnu::always_inline]] inline uint64_t f64_add_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  uint64_t z;
  if (__builtin_expect(IsNormalF64(a) && IsNormalF64(b) && AddNormalsF64(a, b, &z), 1)) return z;
  if (AddZeroF64(a, b, &z)) return z;
  SOFT_COUNT(kOutOfLine);
  return f64_add(a, b);
}

[[gnu::always_inline]] inline uint64_t f64_sub_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  uint64_t z;
  if (__builtin_expect(IsNormalF64(a) && IsNormalF64(b) && AddNormalsF64(a, b ^ kF64SignBit, &z),
                       1))
    return z;
  if (AddZeroF64(a, b ^ kF64SignBit, &z)) return z;
  SOFT_COUNT(kOutOfLine);
  return f64_sub(a, b);  // a NaN b keeps its sign
}

[[gnu::always_inline]] inline uint64_t f64_mul_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  uint64_t z;
  if (__builtin_expect(IsNormalF64(a) && IsNormalF64(b) && MultiplyNormalsF64(a, b, &z), 1))
    return z;
  if (MultiplyZeroF64(a, b, &z)) return z;
  SOFT_COUNT(kOutOfLine);
  return f64_mul(a, b);
}

[[gnu::always_inline]] inline uint64_t f64_div_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  uint64_t z;
  if (__builtin_expect(IsNormalF64(a) && IsNormalF64(b) && DivideNormalsF64(a, b, &z), 1)) return z;
  if (IsZeroF64(a) && IsNormalF64(b)) return (a ^ b) & kF64SignBit;
  SOFT_COUNT(kOutOfLine);
  return f64_div(a, b);
}

// The comparisons have no slow path: and-ed flags rather than branches.
namespace softfloat_detail {
inline unsigned Flag(bool b) { return static_cast<unsigned>(b); }
inline unsigned OrderedF64(uint64_t a, uint64_t b) {
  return Flag(!F64IsNaN(a)) & Flag(!F64IsNaN(b));
}
}  // namespace softfloat_detail

[[gnu::always_inline]] inline bool f64_eq_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  return OrderedF64(a, b) & Flag(F64OrderKey(a) == F64OrderKey(b));
}
[[gnu::always_inline]] inline bool f64_lt_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  return OrderedF64(a, b) & Flag(F64OrderKey(a) < F64OrderKey(b));
}
[[gnu::always_inline]] inline bool f64_le_inline(uint64_t a, uint64_t b) {
  using namespace softfloat_detail;
  return OrderedF64(a, b) & Flag(F64OrderKey(a) <= F64OrderKey(b));
}

// Normal numbers and zeros widen by moving the fields: the exponent is
// rebiased, the fraction moves up 29 places.
[[gnu::always_inline]] inline uint64_t f32_to_f64_inline(uint32_t a) {
  using namespace softfloat_detail;
  uint64_t sign = static_cast<uint64_t>(a & kF32SignBit) << 32;
  uint64_t mag = a & ~kF32SignBit;
  if (IsNormalF32(a)) return sign | ((mag << 29) + (uint64_t{0x380} << 52));
  if (mag == 0) return sign;
  SOFT_COUNT(kOutOfLine);
  return f32_to_f64(a);
}

// A binary64 whose exponent is in binary32's normal range rounds by adding
// just under half a unit of the result (plus one for an odd last place, so
// that a tie goes to even) and dropping 29 bits.  A carry moves into the
// exponent, up to infinity, just as rounding must.
[[gnu::always_inline]] inline uint32_t f64_to_f32_inline(uint64_t a) {
  using namespace softfloat_detail;
  uint32_t sign = static_cast<uint32_t>(a >> 32) & kF32SignBit;
  uint64_t mag = a & ~kF64SignBit;
  if (static_cast<unsigned>(F64Exp(a) - 0x381) < 0xFE) {
    uint64_t rounded = mag + 0x0FFFFFFF + ((mag >> 29) & 1);
    return sign | static_cast<uint32_t>((rounded >> 29) - (uint64_t{0x380} << 23));
  }
  if (mag == 0) return sign;
  SOFT_COUNT(kOutOfLine);
  return f64_to_f32(a);
}

// Truncation toward zero, saturating to [-32768, 32767], NaN to -32768, as
// f64_to_i16 but inline.
[[gnu::always_inline]] inline int16_t f64_to_i16_inline(uint64_t a) {
  using namespace softfloat_detail;
  if (F64IsNaN(a)) return INT16_MIN;
  return TruncateSaturateI16(F64Sign(a), F64Exp(a), F64Frac(a) | kF64HiddenBit);
}
