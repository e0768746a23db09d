// Software backend of numeric/number.h: bit patterns in integers, every
// operation done by the project's own IEEE-754 library.  The frequent ones
// (add, sub, mul, div, comparisons, widening and rounding to binary32) go
// through the inline entry points of softfloat_inline.h, which compute the
// normal case at the call site and call the full operation otherwise.
// No FPU register is touched; the core is compiled with -mgeneral-regs-only.
#pragma once

#include <cstdint>

#include "numeric/fixed_grid.h"
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_exact.h"
#include "numeric/softfloat/softfloat_inline.h"
#include "numeric/softfloat/softfloat_unpacked.h"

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
  return f64_to_i16_inline(a.bits);
}

// ---- unpacked operands and shared divisors ----
// F64Unpacked holds an F64 taken apart, for chains of operations inside one
// expression: the same operations rounded at the same points, without
// packing and unpacking between them.  It converts only explicitly
// (Unpack, Pack), so each chain says where it starts and ends.  Its operators
// are always inlined: a call would pass the structs through memory (on the
// WebAssembly stack), which costs more than the operation's fast path.
struct F64Unpacked {
  Unpacked64 u;
};

inline F64Unpacked Unpack(F64 a) { return F64Unpacked{f64_unpack(a.bits)}; }
inline F64Unpacked Unpack(F32 a) {  // widening straight from binary32
  SOFT_COUNT(kWiden);
  return F64Unpacked{f32_unpack_to_f64(a.bits)};
}
inline F64 Pack(F64Unpacked a) { return F64::FromBits(f64_pack(a.u)); }

[[gnu::always_inline]] inline F64Unpacked operator+(F64Unpacked a, F64Unpacked b) {
  SOFT_COUNT(kAdd);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT_IF(a.u.exp == 0 || b.u.exp == 0, kZeroOperand);
  return F64Unpacked{f64u_add(a.u, b.u)};
}
[[gnu::always_inline]] inline F64Unpacked operator-(F64Unpacked a, F64Unpacked b) {
  SOFT_COUNT(kSub);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT_IF(a.u.exp == 0 || b.u.exp == 0, kZeroOperand);
  return F64Unpacked{f64u_sub(a.u, b.u)};
}
[[gnu::always_inline]] inline F64Unpacked operator*(F64Unpacked a, F64Unpacked b) {
  SOFT_COUNT(kMul);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT_IF(a.u.exp == 0 || b.u.exp == 0, kZeroOperand);
  return F64Unpacked{f64u_mul(a.u, b.u)};
}
inline F32 ToF32(F64Unpacked a) {
  SOFT_COUNT(kNarrow);
  return F32{f64u_to_f32(a.u)};
}
inline int16_t TruncToI16(F64Unpacked a) {
  SOFT_COUNT(kTruncToI16);
  return f64u_to_i16(a.u);
}

// A binary32 value widened, for the products of two such values: their
// 24-bit significands multiply to at most 48 bits, so the product is exact in
// binary64 and is formed with one integer multiply and no rounding (an
// F64Exact).  The sum or difference of two exact products is rounded once,
// without the general alignment when their exponents are close.  In any
// other operation both are the F64Unpacked of the same value.
struct F32Wide {
  Unpacked64 u;
  operator F64Unpacked() const { return F64Unpacked{u}; }
};

struct F64Exact {
  Unpacked64 u;
  operator F64Unpacked() const { return F64Unpacked{u}; }
};

inline F32Wide Widen(F32 a) { return F32Wide{Unpack(a).u}; }

[[gnu::always_inline]] inline F64Exact operator*(F32Wide a, F32Wide b) {
  SOFT_COUNT(kMul);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT(kExactProduct);
  SOFT_COUNT_IF(a.u.exp == 0 || b.u.exp == 0, kZeroOperand);
  return F64Exact{f64u_mul_exact(a.u, b.u)};
}
[[gnu::always_inline]] inline F64Unpacked operator+(F64Exact a, F64Exact b) {
  SOFT_COUNT(kAdd);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT(kExactSum);
  SOFT_COUNT_IF(a.u.exp == 0 || b.u.exp == 0, kZeroOperand);
  return F64Unpacked{f64u_add_exact(a.u, b.u)};
}
[[gnu::always_inline]] inline F64Unpacked operator-(F64Exact a, F64Exact b) {
  SOFT_COUNT(kSub);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT(kExactSum);
  SOFT_COUNT_IF(a.u.exp == 0 || b.u.exp == 0, kZeroOperand);
  return F64Unpacked{f64u_sub_exact(a.u, b.u)};
}

// A divisor prepared for many divisions: each quotient has the bits of the
// ordinary division.
struct F64Divisor {
  Reciprocal64 r{};  // +0 until prepared, as f64_reciprocal(0) gives
  F64Divisor() = default;
  explicit F64Divisor(F64 d) : r(f64_reciprocal(d.bits)) { SOFT_COUNT(kPrepareDivisor); }
  explicit F64Divisor(F64Unpacked d) : r(f64u_reciprocal(d.u)) { SOFT_COUNT(kPrepareDivisor); }
};

inline F64 operator/(F64 a, const F64Divisor& d) {
  SOFT_COUNT(kDivByShared);
  SOFT_COUNT_IF((a.bits << 1) == 0 || d.r.exp == 0, kZeroOperand);
  return F64::FromBits(f64_div_by(a.bits, d.r));
}
inline F64Unpacked operator/(F64Unpacked a, const F64Divisor& d) {
  SOFT_COUNT(kDivByShared);
  SOFT_COUNT(kUnpacked);
  SOFT_COUNT_IF(a.u.exp == 0 || d.r.exp == 0, kZeroOperand);
  return F64Unpacked{f64u_div_by(a.u, d.r)};
}

// ---- values on an integer grid (numeric/fixed_grid.h) ----

inline bool PartsOf(F32 a, GridParts& p) { return PartsOfF32(a.bits, p); }
// A finite a as a multiple of 2^place; false when it is not one or is too
// wide for the grid.
inline bool ToGrid(F64Unpacked a, int place, GridValue& out, int& width) {
  if (a.u.exp == 0) return ValueOnGrid(0, 0, false, place, out, width);
  if (!softfloat_detail::IsNormalExp(a.u.exp)) return false;
  return ValueOnGrid(a.u.sig, a.u.exp - 1075, a.u.sign != 0, place, out, width);
}
// A nonzero grid value whose binary64 exponent is in the normal range.
inline F64Unpacked FromGrid(GridValue a, int place) {
  uint64_t sig;
  int field;
  bool negative;
  SplitGridValue(a, place, sig, field, negative);
  return F64Unpacked{Unpacked64{sig, field, negative ? 1u : 0u}};
}
