// sin and cos of a reduced argument r (|r| <= about pi/4, a double-double).
//
// r = a + b with a = i/64 the nearest table point and |b| <= 1/128, so
//   sin(a + b) = S + C b + S (cos b - 1) + C (sin b - b)
//   cos(a + b) = C - S b + C (cos b - 1) - S (sin b - b)
// with S = sin a and C = cos a from the table as double-doubles.  The leading
// terms are formed in double-double; the last two are below 2^-15 of the
// result, so double precision there leaves an error of a few 2^-68 of the result
// and the final rounding is almost always the correct one.
#include "numeric/trig/trig_internal.h"

namespace trig {
namespace {

// sin(b)/b - 1 = b^2 (-1/6 + b^2 (1/120 + b^2 (-1/5040)))
constexpr F64 kSin1 = F64::FromBits(0xbfc5555555555555ull);
constexpr F64 kSin2 = F64::FromBits(0x3f81111111111111ull);
constexpr F64 kSin3 = F64::FromBits(0xbf2a01a01a01a01aull);
// cos(b) - 1 = b^2 (-1/2 + b^2 (1/24 + b^2 (-1/720 + b^2 (1/40320))))
constexpr F64 kCos1 = F64::FromBits(0xbfe0000000000000ull);
constexpr F64 kCos2 = F64::FromBits(0x3fa5555555555555ull);
constexpr F64 kCos3 = F64::FromBits(0xbf56c16c16c16c17ull);
constexpr F64 kCos4 = F64::FromBits(0x3efa01a01a01a01aull);

struct TablePoint {
  int index;     // the table point is index / 64
  DD b;          // r - index / 64, r taken as non-negative
  F64 sin_tail;  // sin(b)/b - 1 at b.hi
  F64 cos_tail;  // cos(b) - 1, including the first-order effect of b.lo
};

TablePoint SplitArgument(DD r) {
  TablePoint s;
  s.index = NearestTableIndex(r.hi);
  if (s.index == 0) {
    s.b = r;
  } else {
    // r.hi and n/64 are within a factor of two: the difference is exact.
    s.b = TwoSum(r.hi - TableArgument(s.index), r.lo);
  }
  // The polynomials as chains of unpacked operands: the same roundings.
  F64Unpacked b_hi = Unpack(s.b.hi);
  F64Unpacked z = b_hi * b_hi;
  s.sin_tail = Pack(z * (Unpack(kSin1) + z * (Unpack(kSin2) + z * Unpack(kSin3))));
  s.cos_tail =
      Pack(z * (Unpack(kCos1) + z * (Unpack(kCos2) + z * (Unpack(kCos3) + z * Unpack(kCos4)))) -
           b_hi * Unpack(s.b.lo));
  return s;
}

DD TableEntry(int index, int column) {
  return {F64::FromBits(kSinCosTable[index][column]),
          F64::FromBits(kSinCosTable[index][column + 1])};
}

// c * b as a double-double, to about 2^-104 relative.
DD Multiply(DD c, DD b) {
  DD p = TwoProd(c.hi, b.hi);
  p.lo = p.lo + (c.hi * b.lo + c.lo * b.hi);
  return p;
}

// (a + b + tail) rounded, for |a.hi| >= |b.hi| or a == 0.
F64 RoundSum(DD a, DD b, F64 tail) {
  DD s = TwoSum(a.hi, b.hi);
  return s.hi + (s.lo + ((a.lo + b.lo) + tail));
}

}  // namespace

F64 SinKernel(DD r) {
  bool negative = IsNegative(r.hi);
  if (negative) r = Negate(r);
  TablePoint s = SplitArgument(r);
  F64 result;
  if (s.index == 0) {
    result = s.b.hi + (s.b.lo + s.b.hi * s.sin_tail);
  } else {
    DD sin_a = TableEntry(s.index, 0);
    DD cos_a = TableEntry(s.index, 2);
    F64 tail = sin_a.hi * s.cos_tail + cos_a.hi * (s.b.hi * s.sin_tail);
    result = RoundSum(sin_a, Multiply(cos_a, s.b), tail);
  }
  return negative ? -result : result;
}

F64 CosKernel(DD r) {
  if (IsNegative(r.hi)) r = Negate(r);
  TablePoint s = SplitArgument(r);
  if (s.index == 0) return kOneF + s.cos_tail;
  DD sin_a = TableEntry(s.index, 0);
  DD cos_a = TableEntry(s.index, 2);
  F64 tail = cos_a.hi * s.cos_tail - sin_a.hi * (s.b.hi * s.sin_tail);
  return RoundSum(cos_a, Negate(Multiply(sin_a, s.b)), tail);
}

// The two kernels above step by step, with every value they have in common
// (the table point, the tails, b.hi * sin_tail) formed once.  Taking |r|
// here is what both do.
void SinCosKernel(DD r, F64& sin_r, F64& cos_r) {
  bool negative = IsNegative(r.hi);
  if (negative) r = Negate(r);
  TablePoint s = SplitArgument(r);
  F64 sin_abs;
  if (s.index == 0) {
    sin_abs = s.b.hi + (s.b.lo + s.b.hi * s.sin_tail);
    cos_r = kOneF + s.cos_tail;
  } else {
    DD sin_a = TableEntry(s.index, 0);
    DD cos_a = TableEntry(s.index, 2);
    F64 b_sin_tail = s.b.hi * s.sin_tail;
    F64 sin_tail = sin_a.hi * s.cos_tail + cos_a.hi * b_sin_tail;
    F64 cos_tail = cos_a.hi * s.cos_tail - sin_a.hi * b_sin_tail;
    sin_abs = RoundSum(sin_a, Multiply(cos_a, s.b), sin_tail);
    cos_r = RoundSum(cos_a, Negate(Multiply(sin_a, s.b)), cos_tail);
  }
  sin_r = negative ? -sin_abs : sin_abs;
}

}  // namespace trig
