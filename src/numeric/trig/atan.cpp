// atan(x) = atan(c) + atan(v), v = (u - c) / (1 + u c), for u = |x| (or 1/|x|
// when |x| > 1, with atan(|x|) = pi/2 - atan(u)) and c = i/64 the nearest
// table point, so |v| <= 1/128.  u, v and the sums are double-doubles; only
// atan(v) - v, below 2^-15 of the result, is formed in double precision.
#include "numeric/trig.h"
#include "numeric/trig/trig_internal.h"

namespace {

using trig::DD;

// Below 2^-27, x^3/3 is less than half an ulp of x: atan(x) rounds to x.
constexpr uint64_t kTinyBits = 0x3e40000000000000ull;
// From 2^53 on, pi/2 - 1/x rounds to the double nearest pi/2.
constexpr uint64_t kHugeBits = 0x4340000000000000ull;
constexpr uint64_t kOneBits = 0x3ff0000000000000ull;

// atan(v)/v - 1 = v^2 (-1/3 + v^2 (1/5 + v^2 (-1/7 + v^2 (1/9))))
constexpr F64 kAtan1 = F64::FromBits(0xbfd5555555555555ull);
constexpr F64 kAtan2 = F64::FromBits(0x3fc999999999999aull);
constexpr F64 kAtan3 = F64::FromBits(0xbfc2492492492492ull);
constexpr F64 kAtan4 = F64::FromBits(0x3fbc71c71c71c71cull);

// 1/x as a double-double, for 1 < x < 2^53.
DD Reciprocal(F64 x) {
  F64 q = trig::kOneF / x;
  DD p = trig::TwoProd(q, x);
  // 1 - p.hi is exact: p.hi is within an ulp of 1.
  return {q, ((trig::kOneF - p.hi) - p.lo) / x};
}

// n / d as a double-double, for d.hi > 0.
DD Divide(DD n, DD d) {
  F64 q1 = n.hi / d.hi;
  DD t = trig::TwoProd(q1, d.hi);
  F64 remainder = (((n.hi - t.hi) - t.lo) + n.lo) - q1 * d.lo;
  return {q1, remainder / d.hi};
}

// v = (u - c) / (1 + u c) for the table point c = index/64 nearest u.
DD TransformedArgument(DD u, int index) {
  F64 c = trig::TableArgument(index);
  // u.hi and c are within a factor of two: the difference is exact.
  DD numerator = trig::TwoSum(u.hi - c, u.lo);
  DD uc = trig::TwoProd(u.hi, c);
  DD denominator = trig::FastTwoSum(trig::kOneF, uc.hi);
  denominator.lo = denominator.lo + (uc.lo + u.lo * c);
  return Divide(numerator, denominator);
}

DD AtanTableEntry(const uint64_t (&table)[trig::kAtanEntries][2], int index) {
  return {F64::FromBits(table[index][0]), F64::FromBits(table[index][1])};
}

// atan(u) for 0 <= u <= 1 (as a double-double), or pi/2 - atan(u) when
// complement is set; rounded once at the end.
F64 AtanOfReduced(DD u, bool complement) {
  int index = trig::NearestTableIndex(u.hi);
  DD v = index == 0 ? u : TransformedArgument(u, index);
  // The polynomial as a chain of unpacked operands: the same roundings.
  F64Unpacked v_hi = Unpack(v.hi);
  F64Unpacked z = v_hi * v_hi;
  F64 tail = Pack(Unpack(v.lo) +
                  v_hi * (z * (Unpack(kAtan1) +
                               z * (Unpack(kAtan2) + z * (Unpack(kAtan3) + z * Unpack(kAtan4))))));

  DD base = AtanTableEntry(trig::kAtanTable, index);
  if (complement) {
    // pi/2 - atan(index / 64) from the table of AtanComplement's results.
    base = AtanTableEntry(trig::kAtanComplementTable, index);
    v.hi = -v.hi;
    tail = -tail;
  }
  DD s = trig::TwoSum(base.hi, v.hi);
  return s.hi + (s.lo + (base.lo + tail));
}

}  // namespace

F64 Atan(F64 x) {
  using namespace trig;
  uint64_t abs_bits = AbsBits(x);
  if (IsNaN(x)) return QuietNaN(x);
  if (abs_bits < kTinyBits) return x;  // also keeps the sign of zero
  F64 y;
  if (abs_bits >= kHugeBits) {
    y = kPiOverTwoHi;
  } else if (abs_bits <= kOneBits) {
    y = AtanOfReduced({Abs(x), kZeroF}, false);
  } else {
    y = AtanOfReduced(Reciprocal(Abs(x)), true);
  }
  return IsNegative(x) ? -y : y;
}
