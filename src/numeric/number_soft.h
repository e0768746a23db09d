// Software backend of numeric/number.h: bit patterns in integers, every
// operation a call into the project's own IEEE-754 library (softfloat.h).
// No FPU register is touched; the core is compiled with -mgeneral-regs-only.
#pragma once

#include <cstdint>

#include "numeric/softfloat/softfloat.h"

struct F64;

struct F32 {
  uint32_t bits;
  static constexpr F32 FromBits(uint32_t b) { return F32{b}; }
  constexpr uint32_t ToBits() const { return bits; }
};

struct F64 {
  uint64_t bits;
  constexpr F64() : bits(0) {}
  F64(F32 f) : bits(f32_to_f64(f.bits)) {}  // widening is exact
  static constexpr F64 FromBits(uint64_t b) {
    F64 r;
    r.bits = b;
    return r;
  }
  constexpr uint64_t ToBits() const { return bits; }
};

inline F64 operator+(F64 a, F64 b) { return F64::FromBits(f64_add(a.bits, b.bits)); }
inline F64 operator-(F64 a, F64 b) { return F64::FromBits(f64_sub(a.bits, b.bits)); }
inline F64 operator*(F64 a, F64 b) { return F64::FromBits(f64_mul(a.bits, b.bits)); }
inline F64 operator/(F64 a, F64 b) { return F64::FromBits(f64_div(a.bits, b.bits)); }
inline F64 operator-(F64 a) { return F64::FromBits(a.bits ^ 0x8000000000000000ull); }
inline bool operator==(F64 a, F64 b) { return f64_eq(a.bits, b.bits); }
inline bool operator!=(F64 a, F64 b) { return !f64_eq(a.bits, b.bits); }
inline bool operator<(F64 a, F64 b) { return f64_lt(a.bits, b.bits); }
inline bool operator<=(F64 a, F64 b) { return f64_le(a.bits, b.bits); }
inline bool operator>(F64 a, F64 b) { return f64_lt(b.bits, a.bits); }
inline bool operator>=(F64 a, F64 b) { return f64_le(b.bits, a.bits); }

inline F32 ToF32(F64 a) { return F32{f64_to_f32(a.bits)}; }
inline F64 F64FromInt(int32_t n) { return F64::FromBits(i32_to_f64(n)); }
inline F64 Sqrt(F64 a) { return F64::FromBits(f64_sqrt(a.bits)); }
inline int16_t TruncToI16(F64 a) { return f64_to_i16(a.bits); }
