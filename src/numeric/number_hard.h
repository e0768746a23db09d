// Hardware backend of numeric/number.h: thin wrappers around float and double
// that the compiler turns into single SSE instructions.  Built with
// -ffp-contract=off, so a*b+c is never fused and rounds exactly like the
// software backend.
#pragma once

#include <bit>
#include <cstdint>

struct F64;

struct F32 {
  float v;
  static constexpr F32 FromBits(uint32_t bits) { return F32{std::bit_cast<float>(bits)}; }
  constexpr uint32_t ToBits() const { return std::bit_cast<uint32_t>(v); }
};

struct F64 {
  double v;
  constexpr F64() : v(0.0) {}
  constexpr F64(F32 f) : v(static_cast<double>(f.v)) {}  // widening is exact
  static constexpr F64 FromBits(uint64_t bits) { return Raw(std::bit_cast<double>(bits)); }
  constexpr uint64_t ToBits() const { return std::bit_cast<uint64_t>(v); }
  static constexpr F64 Raw(double d) {
    F64 r;
    r.v = d;
    return r;
  }
};

inline F64 operator+(F64 a, F64 b) { return F64::Raw(a.v + b.v); }
inline F64 operator-(F64 a, F64 b) { return F64::Raw(a.v - b.v); }
inline F64 operator*(F64 a, F64 b) { return F64::Raw(a.v * b.v); }
inline F64 operator/(F64 a, F64 b) { return F64::Raw(a.v / b.v); }
inline F64 operator-(F64 a) { return F64::Raw(-a.v); }
inline bool operator==(F64 a, F64 b) { return a.v == b.v; }
inline bool operator!=(F64 a, F64 b) { return a.v != b.v; }
inline bool operator<(F64 a, F64 b) { return a.v < b.v; }
inline bool operator<=(F64 a, F64 b) { return a.v <= b.v; }
inline bool operator>(F64 a, F64 b) { return a.v > b.v; }
inline bool operator>=(F64 a, F64 b) { return a.v >= b.v; }

inline F32 ToF32(F64 a) { return F32{static_cast<float>(a.v)}; }
inline F64 F64FromInt(int32_t n) { return F64::Raw(static_cast<double>(n)); }
inline F64 Sqrt(F64 a) { return F64::Raw(__builtin_sqrt(a.v)); }

inline int16_t TruncToI16(F64 a) {
  // Comparisons first: converting an out-of-range double is undefined.
  if (!(a.v > -32768.0)) return INT16_MIN;  // also NaN
  if (a.v >= 32767.0) return INT16_MAX;
  return static_cast<int16_t>(static_cast<int32_t>(a.v));
}

// Unpacked operands and shared divisors (see number_soft.h) are the plain
// operations here: the same instructions in the same order.
using F64Unpacked = F64;
inline F64 Unpack(F64 a) { return a; }
inline F64 Unpack(F32 a) { return F64(a); }
inline F64 Pack(F64 a) { return a; }

// A widened binary32 is a double, and so is the product of two; their
// operations are the plain ones.
using F32Wide = F64;
using F64Exact = F64;
inline F64 Widen(F32 a) { return F64(a); }

struct F64Divisor {
  F64 d;
  F64Divisor() = default;
  explicit F64Divisor(F64 divisor) : d(divisor) {}
};
inline F64 operator/(F64 a, const F64Divisor& d) { return a / d.d; }
