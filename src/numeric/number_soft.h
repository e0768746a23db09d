// Software backend of numeric/number.h: bit patterns in integers, every
// operation done by the project's own IEEE-754 library.  The frequent ones
// (add, sub, mul, div, comparisons, widening and rounding to binary32) go
// through the inline entry points of softfloat_inline.h, which compute the
// normal case at the call site and call the full operation otherwise.
// No FPU register is touched; the core is compiled with -mgeneral-regs-only.
#pragma once

#include <cstdint>

#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_inline.h"

struct F64;

struct F32 {
  uint32_t bits;
  static constexpr F32 FromBits(uint32_t b) { return F32{b}; }
  constexpr uint32_t ToBits() const { return bits; }
};

struct F64 {
  uint64_t bits;
  constexpr F64() : bits(0) {}
  F64(F32 f) : bits(f32_to_f64_inline(f.bits)) { SOFT_COUNT(kWiden); }  // widening is exact
  static constexpr F64 FromBits(uint64_t b) {
    F64 r;
    r.bits = b;
    return r;
  }
  constexpr uint64_t ToBits() const { return bits; }
};

// Counting builds tally each operation; elsewhere SOFT_COUNT is empty.
inline void CountZeroOperand(uint64_t a, uint64_t b) {
  SOFT_COUNT_IF((a << 1) == 0 || (b << 1) == 0, kZeroOperand);
}

inline F64 operator+(F64 a, F64 b) {
  SOFT_COUNT(kAdd);
  CountZeroOperand(a.bits, b.bits);
  return F64::FromBits(f64_add_inline(a.bits, b.bits));
}
inline F64 operator-(F64 a, F64 b) {
  SOFT_COUNT(kSub);
  CountZeroOperand(a.bits, b.bits);
  return F64::FromBits(f64_sub_inline(a.bits, b.bits));
}
inline F64 operator*(F64 a, F64 b) {
  SOFT_COUNT(kMul);
  CountZeroOperand(a.bits, b.bits);
  return F64::FromBits(f64_mul_inline(a.bits, b.bits));
}
inline F64 operator/(F64 a, F64 b) {
  SOFT_COUNT(kDiv);
  CountZeroOperand(a.bits, b.bits);
  return F64::FromBits(f64_div_inline(a.bits, b.bits));
}
inline F64 operator-(F64 a) { return F64::FromBits(a.bits ^ 0x8000000000000000ull); }
inline bool operator==(F64 a, F64 b) {
  SOFT_COUNT(kCompare);
  return f64_eq_inline(a.bits, b.bits);
}
inline bool operator!=(F64 a, F64 b) {
  SOFT_COUNT(kCompare);
  return !f64_eq_inline(a.bits, b.bits);
}
inline bool operator<(F64 a, F64 b) {
  SOFT_COUNT(kCompare);
  return f64_lt_inline(a.bits, b.bits);
}
inline bool operator<=(F64 a, F64 b) {
  SOFT_COUNT(kCompare);
  return f64_le_inline(a.bits, b.bits);
}
inline bool operator>(F64 a, F64 b) { return b < a; }
inline bool operator>=(F64 a, F64 b) { return b <= a; }

inline F32 ToF32(F64 a) {
  SOFT_COUNT(kNarrow);
  return F32{f64_to_f32_inline(a.bits)};
}
inline F64 F64FromInt(int32_t n) {
  SOFT_COUNT(kFromInt);
  return F64::FromBits(i32_to_f64(n));
}
inline F64 Sqrt(F64 a) {
  SOFT_COUNT(kSqrt);
  return F64::FromBits(f64_sqrt(a.bits));
}
inline int16_t TruncToI16(F64 a) {
  SOFT_COUNT(kTruncToI16);
  return f64_to_i16(a.bits);
}
