// Products of two binary32 values widened to binary64, and sums of two such
// products.
//
// A binary32 significand has 24 bits, so the product of two is at most 48
// bits: exact in binary64, formed with one 64-bit integer multiply and no
// rounding.  Two such products whose exponents are close add exactly in a
// 64-bit integer, so their sum needs one normalisation and one rounding and
// none of the alignment with a sticky bit of a general addition.  Both give
// the bits of the general operations (f64u_mul, f64u_add, f64u_sub), which
// take every other case.
#pragma once

#include <cstdint>

#include "numeric/softfloat/softfloat_unpacked.h"

namespace softfloat_detail {

// Sums of products whose exponents differ by at most this much are exact in
// 64 bits: 48 significant bits moved up by 14 stay below bit 62.
constexpr int kExactSumMaxGap = 14;

// a + b for two exact products, both normal, exponents at most
// kExactSumMaxGap apart; false for a zero sum (whose sign the general
// addition settles) or a result that is not normal.
inline bool AddExactProducts(Unpacked64 a, Unpacked64 b, Unpacked64* z) {
  int gap = a.exp - b.exp;
  bool b_larger = gap < 0;
  // The significands' lowest five bits are zero: drop them, 48 bits remain.
  uint64_t sig_big = (b_larger ? b.sig : a.sig) >> 5;
  uint64_t sig_small = (b_larger ? a.sig : b.sig) >> 5;
  int exp_small = b_larger ? a.exp : b.exp;
  uint32_t sign_big = b_larger ? b.sign : a.sign;
  unsigned shift = static_cast<unsigned>(b_larger ? -gap : gap);
  uint64_t negate = -static_cast<uint64_t>(a.sign ^ b.sign);
  int64_t sum = static_cast<int64_t>((sig_big << shift) + ((sig_small ^ negate) - negate));
  if (sum == 0) return false;
  uint64_t negative = static_cast<uint64_t>(sum >> 63);  // all ones or zero
  uint64_t magnitude = (static_cast<uint64_t>(sum) ^ negative) - negative;
  int lead = 63 - CountLeadingZeros64(magnitude);
  // magnitude * 2^(exp_small - 1070) with its leading bit moved to 62, in
  // RoundNormalUnpacked's convention.
  int exp = exp_small + lead - 48;
  if (!RoundsToNormalF64(exp)) return false;
  *z = RoundNormalUnpacked(sign_big ^ static_cast<uint32_t>(negative & 1), exp,
                           magnitude << (62 - lead));
  return true;
}

inline bool CloseNormalExps(Unpacked64 a, Unpacked64 b) {
  return IsNormalExp(a.exp) && IsNormalExp(b.exp) &&
         static_cast<unsigned>(a.exp - b.exp + kExactSumMaxGap) <= 2 * kExactSumMaxGap;
}

}  // namespace softfloat_detail

// a * b for two binary32 values widened (significands with their lowest 29
// bits zero): the exact product.
[[gnu::always_inline]] inline Unpacked64 f64u_mul_exact(Unpacked64 a, Unpacked64 b) {
  using namespace softfloat_detail;
  if (__builtin_expect(IsNormalExp(a.exp) && IsNormalExp(b.exp), 1)) {
    uint64_t product = (a.sig >> 29) * (b.sig >> 29);  // leading bit at 46 or 47
    int low = product < (uint64_t{1} << 47);
    return {product << (5 + low), a.exp + b.exp - 0x3FE - low, a.sign ^ b.sign};
  }
  return f64u_mul(a, b);
}

// a + b and a - b for two results of f64u_mul_exact, rounded once.
[[gnu::always_inline]] inline Unpacked64 f64u_add_exact(Unpacked64 a, Unpacked64 b) {
  using namespace softfloat_detail;
  Unpacked64 z;
  if (__builtin_expect(CloseNormalExps(a, b) && AddExactProducts(a, b, &z), 1)) return z;
  return f64u_add(a, b);
}

[[gnu::always_inline]] inline Unpacked64 f64u_sub_exact(Unpacked64 a, Unpacked64 b) {
  using namespace softfloat_detail;
  Unpacked64 z;
  if (__builtin_expect(CloseNormalExps(a, b) && AddExactProducts(a, {b.sig, b.exp, b.sign ^ 1}, &z),
                       1))
    return z;
  return f64u_sub(a, b);  // a NaN b keeps its sign
}
