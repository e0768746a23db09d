// Exact 128-bit products of 64-bit integers and 128 / 64-bit quotients.
//
// x86-64 multiplies 64 x 64 -> 128 bits and divides 128 / 64 bits in one
// instruction each, and the compiler emits them for __int128 operands that
// are widened 64-bit values.  WebAssembly has 64-bit multiplies and divides
// only: there the compiler calls its generic 128-bit routines instead (a
// full 128 x 128 product handed back through memory, a long division that
// works bit by bit).  Built from 32-bit halves, the same exact results take
// a few inline 64-bit operations, so every target other than x86-64 uses
// the *Halves forms below.  Both forms give the same bits for every
// operand: the tests check the halves against the plain __int128 operations.
// Defining WINGSIM_PORTABLE_WIDE makes an x86-64 build use the halves too, so
// the code WebAssembly runs can be tested and counted natively.
#pragma once

#include <cstdint>

namespace wide {

using u128 = unsigned __int128;
using i128 = __int128;

// The high 64 bits of the 128-bit product a * b.
constexpr uint64_t MulHighHalves(uint64_t a, uint64_t b) {
  const uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
  const uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
  const uint64_t lo_lo = a_lo * b_lo;
  const uint64_t hi_lo = a_hi * b_lo;
  const uint64_t lo_hi = a_lo * b_hi;
  // The middle column's sum stays below 3 * 2^32: no carry is lost.
  const uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + (lo_hi & 0xFFFFFFFFu);
  return a_hi * b_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32);
}

constexpr u128 Join(uint64_t hi, uint64_t lo) { return (static_cast<u128>(hi) << 64) | lo; }

constexpr u128 MulU64Halves(uint64_t a, uint64_t b) { return Join(MulHighHalves(a, b), a * b); }

// Signed halves: a = a_hi 2^32 + a_lo with a_hi signed and a_lo in
// [0, 2^32).  Each cross product fits in 64 signed bits, and split at bit 32
// (the shift rounding down, the low half non-negative) it needs no
// correction for the signs.
constexpr i128 MulI64Halves(int64_t a, int64_t b) {
  const int64_t a_hi = a >> 32, b_hi = b >> 32;
  const uint64_t a_lo = static_cast<uint64_t>(a) & 0xFFFFFFFFu;
  const uint64_t b_lo = static_cast<uint64_t>(b) & 0xFFFFFFFFu;
  const uint64_t lo_lo = a_lo * b_lo;
  const int64_t hi_lo = a_hi * static_cast<int64_t>(b_lo);
  const int64_t lo_hi = static_cast<int64_t>(a_lo) * b_hi;
  const uint64_t middle = (lo_lo >> 32) + (static_cast<uint64_t>(hi_lo) & 0xFFFFFFFFu) +
                          (static_cast<uint64_t>(lo_hi) & 0xFFFFFFFFu);
  // The sum is the high word, which fits; it is added modulo 2^64.
  const uint64_t hi = static_cast<uint64_t>(a_hi * b_hi) + static_cast<uint64_t>(hi_lo >> 32) +
                      static_cast<uint64_t>(lo_hi >> 32) + (middle >> 32);
  return static_cast<i128>(Join(hi, (middle << 32) | (lo_lo & 0xFFFFFFFFu)));
}

// The low 128 bits of a * b, which is a itself times b when the product
// fits: a's low word (unsigned) times b by b's signed halves, plus a's high
// word times b, whose low 64 bits are all that reach the result.
constexpr i128 MulI128ByI64Halves(i128 a, int64_t b) {
  const auto a_lo = static_cast<uint64_t>(a);
  const auto a_hi = static_cast<uint64_t>(static_cast<u128>(a) >> 64);
  const uint64_t lo_hi32 = a_lo >> 32, lo_lo32 = a_lo & 0xFFFFFFFFu;
  const int64_t b_hi = b >> 32;
  const uint64_t b_lo = static_cast<uint64_t>(b) & 0xFFFFFFFFu;
  const uint64_t lo_lo = lo_lo32 * b_lo;
  const uint64_t hi_lo = lo_hi32 * b_lo;  // unsigned: up to (2^32 - 1)^2
  const int64_t lo_hi = static_cast<int64_t>(lo_lo32) * b_hi;
  const uint64_t middle =
      (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + (static_cast<uint64_t>(lo_hi) & 0xFFFFFFFFu);
  const uint64_t high = static_cast<uint64_t>(static_cast<int64_t>(lo_hi32) * b_hi) +
                        static_cast<uint64_t>(lo_hi >> 32) + (hi_lo >> 32) + (middle >> 32) +
                        a_hi * static_cast<uint64_t>(b);
  return static_cast<i128>(Join(high, (middle << 32) | (lo_lo & 0xFFFFFFFFu)));
}

// The product of two significands a, b < 2^53, shifted as the binary64
// multiply wants it, (a << 10) * (b << 11) >> 64, with any nonzero bit
// below or'ed into bit 0.  The halves of a 53-bit value are 21 and 32 bits
// wide, so the middle column (two products below 2^53 and a carry below
// 2^32) cannot overflow and needs no masks: the product is
// hh 2^64 + middle 2^32 + low word, and its top 64 bits after the shift by
// 21 are hh 2^21 + middle / 2^11.
constexpr uint64_t SignificandProductHalves(uint64_t a, uint64_t b) {
  const uint64_t a_hi = a >> 32, a_lo = a & 0xFFFFFFFFu;
  const uint64_t b_hi = b >> 32, b_lo = b & 0xFFFFFFFFu;
  const uint64_t lo_lo = a_lo * b_lo;
  const uint64_t middle = a_hi * b_lo + a_lo * b_hi + (lo_lo >> 32);
  const uint64_t dropped = (middle & 0x7FFu) | (lo_lo & 0xFFFFFFFFu);
  return (((a_hi * b_hi) << 21) + (middle >> 11)) | (dropped != 0);
}

// a * b for a, b < 2^53 (two significands): the high halves are below
// 2^21, so the middle column holds both cross products and the low
// product's carry without masks.
constexpr u128 MulU53Halves(uint64_t a, uint64_t b) {
  const uint64_t a_hi = a >> 32, a_lo = a & 0xFFFFFFFFu;
  const uint64_t b_hi = b >> 32, b_lo = b & 0xFFFFFFFFu;
  const uint64_t lo_lo = a_lo * b_lo;
  const uint64_t middle = a_hi * b_lo + a_lo * b_hi + (lo_lo >> 32);
  return Join(a_hi * b_hi + (middle >> 32), (middle << 32) | (lo_lo & 0xFFFFFFFFu));
}

// a * k for k < 2^32: two products, whose column sum stays below 2^64.
constexpr u128 MulU64ByU32Halves(uint64_t a, uint64_t k) {
  const uint64_t lo = (a & 0xFFFFFFFFu) * k;
  const uint64_t column = (a >> 32) * k + (lo >> 32);
  return Join(column >> 32, (column << 32) | (lo & 0xFFFFFFFFu));
}

// floor(a * b / 2^54) for a < 2^54, the quotient estimate of a significand
// times a prepared reciprocal.  a's high half is below 2^22: the column of
// a_lo b_hi takes the low product's carry, the column of a_hi b_lo the
// first column's low half, and neither can overflow.  Bits 54 to 63 of the
// product are bits 22 to 31 of the second column.
constexpr uint64_t MulShift54Halves(uint64_t a, uint64_t b) {
  const uint64_t a_hi = a >> 32, a_lo = a & 0xFFFFFFFFu;
  const uint64_t b_hi = b >> 32, b_lo = b & 0xFFFFFFFFu;
  const uint64_t lo_lo = a_lo * b_lo;
  const uint64_t first = a_lo * b_hi + (lo_lo >> 32);
  const uint64_t second = a_hi * b_lo + (first & 0xFFFFFFFFu);
  const uint64_t hi = a_hi * b_hi + (first >> 32) + (second >> 32);
  return (hi << 10) | ((second & 0xFFFFFFFFu) >> 22);
}

struct QuotientRemainder {
  uint64_t quotient;
  uint64_t remainder;
};

// (top:rest) / d for top < d and d's top bit set, as long division in base
// 2^32: each of the two quotient digits is estimated by a 64-bit division
// by d's top digit and corrected down at most twice (Knuth's algorithm D).
// The remainder is shifted down by shift.
constexpr QuotientRemainder DivideNormalisedHalves(uint64_t top, uint64_t rest, uint64_t d,
                                                   int shift) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const uint64_t d_hi = d >> 32, d_lo = d & 0xFFFFFFFFu;
  const uint64_t rest_hi = rest >> 32, rest_lo = rest & 0xFFFFFFFFu;

  uint64_t q_hi = top / d_hi;
  uint64_t r_hat = top - q_hi * d_hi;
  while (q_hi >= kBase || q_hi * d_lo > (r_hat << 32) + rest_hi) {
    --q_hi;
    r_hat += d_hi;
    if (r_hat >= kBase) break;
  }
  // The partial remainder is below d: its value modulo 2^64 is exact.
  const uint64_t middle = (top << 32) + rest_hi - q_hi * d;

  uint64_t q_lo = middle / d_hi;
  r_hat = middle - q_lo * d_hi;
  while (q_lo >= kBase || q_lo * d_lo > (r_hat << 32) + rest_lo) {
    --q_lo;
    r_hat += d_hi;
    if (r_hat >= kBase) break;
  }
  const uint64_t remainder = ((middle << 32) + rest_lo - q_lo * d) >> shift;
  return {(q_hi << 32) + q_lo, remainder};
}

// (hi:lo) / d for hi < d (so the quotient fits in 64 bits): d shifted
// until its top bit is set, the dividend with it.
constexpr QuotientRemainder Divide128By64Halves(uint64_t hi, uint64_t lo, uint64_t d) {
  const int shift = __builtin_clzll(d);
  const uint64_t top = shift == 0 ? hi : (hi << shift) | (lo >> (64 - shift));
  return DivideNormalisedHalves(top, lo << shift, d << shift, shift);
}

// floor((2^116 - 1) / s) for a significand s in [2^52, 2^53), a prepared
// divisor's reciprocal: the shift that normalises s is always 11, so the
// dividend's digits are constants.
constexpr uint64_t SignificandReciprocalHalves(uint64_t s) {
  return DivideNormalisedHalves((uint64_t{1} << 63) - 1, ~uint64_t{0} << 11, s << 11, 11).quotient;
}

#if defined(__x86_64__) && !defined(WINGSIM_PORTABLE_WIDE)

// Whether 128-bit products and quotients are single instructions here, for
// code that keeps a form of its own for each case.
inline constexpr bool kWideInstructions = true;

inline u128 MulU64(uint64_t a, uint64_t b) { return static_cast<u128>(a) * b; }
inline i128 MulI64(int64_t a, int64_t b) { return static_cast<i128>(a) * b; }
inline i128 MulI128ByI64(i128 a, int64_t b) { return a * b; }
inline uint64_t SignificandProduct(uint64_t a, uint64_t b) {
  const u128 product = static_cast<u128>(a << 10) * (b << 11);
  return static_cast<uint64_t>(product >> 64) | (static_cast<uint64_t>(product) != 0);
}
inline QuotientRemainder Divide128By64(uint64_t hi, uint64_t lo, uint64_t d) {
  uint64_t q, r;
  __asm__("divq %[d]" : "=a"(q), "=d"(r) : [d] "rm"(d), "a"(lo), "d"(hi) : "cc");
  return {q, r};
}
inline u128 MulU53(uint64_t a, uint64_t b) { return static_cast<u128>(a) * b; }
inline u128 MulU64ByU32(uint64_t a, uint64_t k) { return static_cast<u128>(a) * k; }
inline uint64_t MulShift54(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>(static_cast<u128>(a) * b >> 54);
}
inline uint64_t SignificandReciprocal(uint64_t s) {
  return Divide128By64((uint64_t{1} << 52) - 1, ~uint64_t{0}, s).quotient;
}

#else

inline constexpr bool kWideInstructions = false;

inline u128 MulU64(uint64_t a, uint64_t b) { return MulU64Halves(a, b); }
inline i128 MulI64(int64_t a, int64_t b) { return MulI64Halves(a, b); }
inline i128 MulI128ByI64(i128 a, int64_t b) { return MulI128ByI64Halves(a, b); }
inline uint64_t SignificandProduct(uint64_t a, uint64_t b) {
  return SignificandProductHalves(a, b);
}
inline QuotientRemainder Divide128By64(uint64_t hi, uint64_t lo, uint64_t d) {
  return Divide128By64Halves(hi, lo, d);
}
inline u128 MulU53(uint64_t a, uint64_t b) { return MulU53Halves(a, b); }
inline u128 MulU64ByU32(uint64_t a, uint64_t k) { return MulU64ByU32Halves(a, k); }
inline uint64_t MulShift54(uint64_t a, uint64_t b) { return MulShift54Halves(a, b); }
inline uint64_t SignificandReciprocal(uint64_t s) { return SignificandReciprocalHalves(s); }

#endif

}  // namespace wide
