// The arithmetic steps of the wide integer square root (square_root_floor.cpp)
// in two forms with the same results: on 128-bit integers, which x86-64
// multiplies in one instruction, and on 64-bit words, for targets whose
// 128-bit products are calls.  The word forms use what the operands' widths
// leave room for: with one factor below 2^31 or 2^32, a product is two
// 64-bit multiplies whose middle column needs no masks; a remainder known to
// be small is exact modulo 2^64.  The tests run both forms on the same
// operands.
#pragma once

#include <cstdint>

#include "numeric/wide_int.h"

namespace softfloat_detail::root_steps {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr uint64_t kLow32 = 0xFFFFFFFFu;

// ---- 128-bit forms ----

// One Newton step for y close to 2^61 / sqrt(m), m in [2^60, 2^62) and
// y <= 2^31: y (3 - m y^2 / 2^122) / 2, rounded down.  The step never
// overshoots, so the result stays at most 2^31.  The factor in brackets,
// times 2^60 and rounded down, is d.
constexpr uint64_t NewtonFactorWide(uint64_t m, uint64_t y) {
  const u128 d = (static_cast<u128>(3) << 122) - static_cast<u128>(m) * (y * y);
  return static_cast<uint64_t>(d >> 62);
}
constexpr uint64_t ReciprocalRootStepWide(uint64_t m, uint64_t y) {
  return static_cast<uint64_t>(static_cast<u128>(y) * NewtonFactorWide(m, y) >> 61);
}

// sqrt(m) 2^23 estimated as m y / 2^38.
constexpr uint64_t RootFromReciprocalWide(uint64_t m, uint64_t y) {
  return static_cast<uint64_t>(static_cast<u128>(m) * y >> 38);
}

// Newton's step on the root x of n with 1 / (2 x) close to y / 2^85: the
// remainder n - x^2 (below 2^83 in size) moved into 64 bits, times y.
constexpr uint64_t CorrectedRootWide(u128 n, uint64_t x, uint64_t y) {
  const auto scaled = static_cast<int64_t>(static_cast<i128>(n - static_cast<u128>(x) * x) >> 20);
  return x + static_cast<uint64_t>(
                 static_cast<int64_t>(static_cast<i128>(scaled) * static_cast<int64_t>(y) >> 65));
}

// ---- 64-bit word forms ----

// m = m_hi 2^32 + m_lo with m_hi < 2^30 and y^2 = s_hi 2^32 + s_lo with
// s_hi <= 2^30: both cross products are below 2^62, so the middle column
// holds them and the low product's carry.  d = (3 2^122 - m y^2) / 2^62
// rounded down is 3 2^60 less m y^2 / 2^62 rounded up.
constexpr uint64_t NewtonFactorWords(uint64_t m, uint64_t y) {
  const uint64_t s = y * y;
  const uint64_t m_hi = m >> 32, m_lo = m & kLow32;
  const uint64_t s_hi = s >> 32, s_lo = s & kLow32;
  const uint64_t lo_lo = m_lo * s_lo;
  const uint64_t middle = m_hi * s_lo + m_lo * s_hi + (lo_lo >> 32);
  const uint64_t product_62 = ((m_hi * s_hi) << 2) + (middle >> 30);
  const bool below_62 = ((middle & 0x3FFFFFFFu) | (lo_lo & kLow32)) != 0;
  return (uint64_t{3} << 60) - product_62 - below_62;
}

// d < 2^62: its high half is below 2^30, so y d / 2^32 fits in 63 bits.
constexpr uint64_t ReciprocalRootStepWords(uint64_t m, uint64_t y) {
  const uint64_t d = NewtonFactorWords(m, y);
  return (y * (d >> 32) + ((y * (d & kLow32)) >> 32)) >> 29;
}

// m_hi < 2^30 and y <= 2^31: m_hi y + (m_lo y) / 2^32 fits in 63 bits.
constexpr uint64_t RootFromReciprocalWords(uint64_t m, uint64_t y) {
  return ((m >> 32) * y + (((m & kLow32) * y) >> 32)) >> 6;
}

// x < 2^54, so its high half is below 2^22 and x^2's middle column fits;
// the remainder's bits 20 to 83 are all the step needs.  scaled = s_hi 2^32
// + s_lo with |s_hi| < 2^31 and y <= 2^31 makes the signed product two
// 64-bit multiplies.
constexpr uint64_t CorrectedRootWords(uint64_t n_hi, uint64_t n_lo, uint64_t x, uint64_t y) {
  const uint64_t x_hi = x >> 32, x_lo = x & kLow32;
  const uint64_t middle = 2 * x_hi * x_lo + ((x_lo * x_lo) >> 32);
  const uint64_t square_hi = x_hi * x_hi + (middle >> 32);
  const uint64_t square_lo = x * x;
  const uint64_t rest_lo = n_lo - square_lo;
  const uint64_t rest_hi = n_hi - square_hi - (n_lo < square_lo);
  const auto scaled = static_cast<int64_t>((rest_hi << 44) | (rest_lo >> 20));
  const int64_t s_hi = scaled >> 32;
  const uint64_t s_lo = static_cast<uint64_t>(scaled) & kLow32;
  const int64_t product_32 =
      s_hi * static_cast<int64_t>(y) + static_cast<int64_t>((s_lo * y) >> 32);
  return x + static_cast<uint64_t>(product_32 >> 33);
}

}  // namespace softfloat_detail::root_steps
