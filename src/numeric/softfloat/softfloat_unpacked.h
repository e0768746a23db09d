// Unpacked operands and shared divisors, for chains of operations inside one
// expression of the software backend.
//
// Every inline entry point of softfloat_inline.h takes packed bit patterns:
// it extracts the fields of both operands and packs its result again.  In a
// chain (a * b - c * d + e * f) each result is taken apart once more by the
// next operation.  Unpacked64 keeps a binary64 value taken apart between
// operations: the arithmetic is the same, each result is rounded exactly
// where the packed operation rounds it, only the packing is left out.
//
// A division by one divisor repeated for many dividends (the coordinates of
// a point, or every point of a frame) prepares the divisor once: Reciprocal64
// holds floor((2^116 - 1) / significand), and each quotient then comes from
// one multiply and at most one correction instead of a hardware divide.  The
// quotient and remainder are exactly those of the division's own quotient
// step, so the sticky bit and the rounding are the same.
//
// Normal operands and zeros stay inline; anything else (subnormals,
// infinities, NaNs, results that overflow or underflow) is packed and handed
// to the full operation of softfloat.h, out of line.
#pragma once

#include <cstdint>

#include "numeric/softfloat/soft_op_counts.h"
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_inline.h"
#include "numeric/softfloat/softfloat_internal.h"

// A normal number: its biased exponent (1 ... 0x7FE) and its significand
// with the leading bit at 52.  A zero: exponent 0 and significand 0.  Any
// other value: exponent kUnpackedOther and the packed bits in sig.  The sign
// is 0 or 1 in every case.
struct Unpacked64 {
  uint64_t sig;
  int32_t exp;
  uint32_t sign;
};

// A prepared divisor: the packed divisor for the full division, and for a
// normal divisor its fields and the reciprocal of its significand.
struct Reciprocal64 {
  uint64_t bits;
  uint64_t sig;
  uint64_t reciprocal;  // floor((2^116 - 1) / sig), in [2^63, 2^64)
  int32_t exp;          // biased; not normal for any other divisor
  uint32_t sign;
};

namespace softfloat_detail {

constexpr int32_t kUnpackedOther = 0x7FF;

inline bool IsNormalExp(int32_t exp) { return static_cast<uint32_t>(exp - 1) < 0x7FE; }
inline uint64_t SignBitOf(uint32_t sign) { return static_cast<uint64_t>(sign) << 63; }

// RoundNormalF64 (same convention: exp one less than the biased exponent,
// leading bit at 62) into the unpacked form.  A carry out of the
// significand makes it 2^53, which halves exactly.
inline Unpacked64 RoundNormalUnpacked(uint32_t sign, int exp, uint64_t sig) {
  sig = (sig + 0x1FF + ((sig >> 10) & 1)) >> 10;
  uint64_t carry = sig >> 53;
  return {sig >> carry, exp + 1 + static_cast<int32_t>(carry), sign};
}

// AddNormalsF64 on unpacked operands.  Which operand is larger changes from
// one call to the next, so the larger one is picked with masks, not a branch.
inline bool AddNormalsUnpacked(Unpacked64 a, Unpacked64 b, Unpacked64* z) {
  // The order of (exponent, significand) is the order of the magnitudes.
  uint64_t key_a = (static_cast<uint64_t>(a.exp) << 53) | a.sig;
  uint64_t key_b = (static_cast<uint64_t>(b.exp) << 53) | b.sig;
  uint64_t swap = -static_cast<uint64_t>(key_a < key_b);  // all ones when b is larger
  uint64_t sig_diff = (a.sig ^ b.sig) & swap;
  uint64_t sig_big = a.sig ^ sig_diff, sig_small = b.sig ^ sig_diff;
  int32_t exp_big = a.exp ^ ((a.exp ^ b.exp) & static_cast<int32_t>(swap));
  uint32_t sign_big = a.sign ^ ((a.sign ^ b.sign) & static_cast<uint32_t>(swap));
  int32_t exp_gap = a.exp - b.exp;
  exp_gap = (exp_gap ^ static_cast<int32_t>(swap)) - static_cast<int32_t>(swap);  // |a.exp - b.exp|
  sig_small = ShiftRightJamAny64(sig_small << 9, static_cast<unsigned>(exp_gap));
  uint64_t negate = -static_cast<uint64_t>(a.sign ^ b.sign);
  uint64_t sig = (sig_big << 9) + ((sig_small ^ negate) - negate);
  if (sig == 0) {  // x - x is +0
    *z = {0, 0, 0};
    return true;
  }
  int shift = CountLeadingZeros64(sig) - 1;
  int exp = exp_big - shift;
  if (!RoundsToNormalF64(exp)) return false;
  *z = RoundNormalUnpacked(sign_big, exp, sig << shift);
  return true;
}

// AddZeroF64 on unpacked operands.
inline bool AddZeroUnpacked(Unpacked64 a, Unpacked64 b, Unpacked64* z) {
  if (b.exp == 0 && IsNormalExp(a.exp)) {
    *z = a;
  } else if (a.exp == 0 && (IsNormalExp(b.exp) || b.exp == 0)) {
    *z = b.exp == 0 ? Unpacked64{0, 0, a.sign & b.sign} : b;
  } else {
    return false;
  }
  return true;
}

// MultiplyNormalsF64 on unpacked operands.
inline bool MultiplyNormalsUnpacked(Unpacked64 a, Unpacked64 b, Unpacked64* z) {
  uint64_t sig = wide::SignificandProduct(a.sig, b.sig);
  int low = sig < 0x4000000000000000ull;
  int exp = a.exp + b.exp - 0x3FF - low;
  if (!RoundsToNormalF64(exp)) return false;
  *z = RoundNormalUnpacked(a.sign ^ b.sign, exp, sig << low);
  return true;
}

// A zero times a normal number or a zero is a zero.
inline bool IsZeroProduct(int32_t exp_a, int32_t exp_b) {
  return (exp_a == 0 && (exp_b == 0 || IsNormalExp(exp_b))) || (exp_b == 0 && IsNormalExp(exp_a));
}

// The quotient step of the division of a significand by a normal prepared
// divisor: the exponent (as DivideNormalsF64 has it) and floor((sig_a << 62)
// / sig_b) with a sticky bit for a nonzero remainder.  The estimate
// (sig_a * reciprocal) >> 54 is the true quotient or one less: the
// reciprocal is short of 2^116 / sig_b by less than one part in 2^63 and the
// quotient is below 2^63.  False when the result is not normal.
inline bool QuotientByReciprocal(uint64_t sig_a, int exp_a, const Reciprocal64& d, int* exp,
                                 uint64_t* sig) {
  int low = sig_a < d.sig;
  *exp = exp_a - d.exp + 0x3FE - low;
  if (!RoundsToNormalF64(*exp)) return false;
  sig_a <<= low;
  uint64_t q = wide::MulShift54(sig_a, d.reciprocal);
  // The remainder is below 2 * sig_b < 2^54: the low 64 bits are enough.
  uint64_t remainder = (sig_a << 62) - q * d.sig;
  if (remainder >= d.sig) {
    ++q;
    remainder -= d.sig;
  }
  *sig = q | (remainder != 0);
  return true;
}

}  // namespace softfloat_detail

// ---- between the packed and the unpacked form ----

[[gnu::always_inline]] inline Unpacked64 f64_unpack(uint64_t a) {
  using namespace softfloat_detail;
  uint32_t sign = static_cast<uint32_t>(a >> 63);
  if (IsNormalF64(a)) return {F64Frac(a) | kF64HiddenBit, F64Exp(a), sign};
  if (IsZeroF64(a)) return {0, 0, sign};
  return {a, kUnpackedOther, sign};
}

[[gnu::always_inline]] inline uint64_t f64_pack(Unpacked64 a) {
  using namespace softfloat_detail;
  // The leading bit of the significand carries one into the exponent field.
  if (IsNormalExp(a.exp))
    return SignBitOf(a.sign) + (static_cast<uint64_t>(a.exp - 1) << 52) + a.sig;
  return a.exp == 0 ? SignBitOf(a.sign) : a.sig;
}

// Widening straight from binary32: the exponent is rebiased, the significand
// moves up 29 places.  A binary32 subnormal is a normal binary64.
[[gnu::always_inline]] inline Unpacked64 f32_unpack_to_f64(uint32_t a) {
  using namespace softfloat_detail;
  uint32_t sign = a >> 31;
  if (IsNormalF32(a))
    return {static_cast<uint64_t>(F32Frac(a) | kF32HiddenBit) << 29, F32Exp(a) + 0x380, sign};
  if ((a << 1) == 0) return {0, 0, sign};
  SOFT_COUNT(kOutOfLine);
  return f64_unpack(f32_to_f64(a));
}

[[gnu::always_inline]] inline uint32_t f64u_to_f32(Unpacked64 a) {
  return f64_to_f32_inline(f64_pack(a));
}

[[gnu::always_inline]] inline int16_t f64u_to_i16(Unpacked64 a) {
  using namespace softfloat_detail;
  if (a.exp == kUnpackedOther) return f64_to_i16_inline(a.sig);
  return TruncateSaturateI16(a.sign, a.exp, a.sig);  // a zero: exponent 0, significand 0
}

namespace softfloat_detail {

// The rest of each operation, one out-of-line copy per program: the
// operands packed and handed to the full operation.
[[gnu::noinline]] inline Unpacked64 F64UnpackedAddRare(Unpacked64 a, Unpacked64 b) {
  SOFT_COUNT(kOutOfLine);
  return f64_unpack(f64_add(f64_pack(a), f64_pack(b)));
}
[[gnu::noinline]] inline Unpacked64 F64UnpackedSubRare(Unpacked64 a, Unpacked64 b) {
  SOFT_COUNT(kOutOfLine);
  return f64_unpack(f64_sub(f64_pack(a), f64_pack(b)));
}
[[gnu::noinline]] inline Unpacked64 F64UnpackedMulRare(Unpacked64 a, Unpacked64 b) {
  SOFT_COUNT(kOutOfLine);
  return f64_unpack(f64_mul(f64_pack(a), f64_pack(b)));
}
[[gnu::noinline]] inline Unpacked64 F64UnpackedDivRare(Unpacked64 a, const Reciprocal64& d) {
  SOFT_COUNT(kOutOfLine);
  return f64_unpack(f64_div(f64_pack(a), d.bits));
}

}  // namespace softfloat_detail

// ---- arithmetic on unpacked operands ----

[[gnu::always_inline]] inline Unpacked64 f64u_add(Unpacked64 a, Unpacked64 b) {
  using namespace softfloat_detail;
  Unpacked64 z;
  if (__builtin_expect(IsNormalExp(a.exp) && IsNormalExp(b.exp) && AddNormalsUnpacked(a, b, &z), 1))
    return z;
  if (AddZeroUnpacked(a, b, &z)) return z;
  return F64UnpackedAddRare(a, b);
}

[[gnu::always_inline]] inline Unpacked64 f64u_sub(Unpacked64 a, Unpacked64 b) {
  using namespace softfloat_detail;
  Unpacked64 minus_b = {b.sig, b.exp, b.sign ^ 1};
  Unpacked64 z;
  if (__builtin_expect(
          IsNormalExp(a.exp) && IsNormalExp(b.exp) && AddNormalsUnpacked(a, minus_b, &z), 1))
    return z;
  if (AddZeroUnpacked(a, minus_b, &z)) return z;
  return F64UnpackedSubRare(a, b);  // a NaN b keeps its sign
}

[[gnu::always_inline]] inline Unpacked64 f64u_mul(Unpacked64 a, Unpacked64 b) {
  using namespace softfloat_detail;
  Unpacked64 z;
  if (__builtin_expect(
          IsNormalExp(a.exp) && IsNormalExp(b.exp) && MultiplyNormalsUnpacked(a, b, &z), 1))
    return z;
  if (IsZeroProduct(a.exp, b.exp)) return {0, 0, a.sign ^ b.sign};
  return F64UnpackedMulRare(a, b);
}

// ---- shared divisors ----

[[gnu::always_inline]] inline Reciprocal64 f64u_reciprocal(Unpacked64 b) {
  using namespace softfloat_detail;
  Reciprocal64 d = {f64_pack(b), b.sig, 0, b.exp, b.sign};
  // 2^116 - 1 is (2^52 - 1) : (2^64 - 1), and 2^52 - 1 < sig: the quotient
  // fits in 64 bits.
  if (IsNormalExp(b.exp)) d.reciprocal = wide::SignificandReciprocal(b.sig);
  return d;
}

[[gnu::always_inline]] inline Reciprocal64 f64_reciprocal(uint64_t b) {
  return f64u_reciprocal(f64_unpack(b));
}

// a / b for the divisor b prepared in d: the bits of f64_div(a, b).
[[gnu::always_inline]] inline Unpacked64 f64u_div_by(Unpacked64 a, const Reciprocal64& d) {
  using namespace softfloat_detail;
  int exp;
  uint64_t sig;
  if (__builtin_expect(IsNormalExp(a.exp) && IsNormalExp(d.exp) &&
                           QuotientByReciprocal(a.sig, a.exp, d, &exp, &sig),
                       1))
    return RoundNormalUnpacked(a.sign ^ d.sign, exp, sig);
  if (a.exp == 0 && IsNormalExp(d.exp)) return {0, 0, a.sign ^ d.sign};
  return F64UnpackedDivRare(a, d);
}

[[gnu::always_inline]] inline uint64_t f64_div_by(uint64_t a, const Reciprocal64& d) {
  using namespace softfloat_detail;
  int exp;
  uint64_t sig;
  if (__builtin_expect(
          IsNormalF64(a) && IsNormalExp(d.exp) &&
              QuotientByReciprocal(F64Frac(a) | kF64HiddenBit, F64Exp(a), d, &exp, &sig),
          1))
    return RoundNormalF64((a & kF64SignBit) ^ SignBitOf(d.sign), exp, sig);
  if (IsZeroF64(a) && IsNormalExp(d.exp)) return (a & kF64SignBit) ^ SignBitOf(d.sign);
  SOFT_COUNT(kOutOfLine);
  return f64_div(a, d.bits);
}
