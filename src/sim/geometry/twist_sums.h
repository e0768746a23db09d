// The sums of TwistPrepared, written once for any arithmetic with the
// operations of F32Wide, F64Exact and F64Unpacked: Wide * Wide is exact,
// every other operation rounds to binary64.  The same text serves the
// binary64 operations and the integer grid of numeric/fixed_grid.h, so both
// round at the same points in the same order.
#pragma once

// Cramer's rule for p = x * right + y * up + z * forward; it makes no
// assumption that the basis is orthonormal.  The terms that both the depth
// and the other two coordinates use are formed once; a repeated product has
// the same bits.
template <class Wide, class Exact, class Value>
struct TwistTermsOf {
  Wide px, py, pz;
  Exact py_m5, m4_pz;
  Value p3;
};

template <class Wide, class Exact, class Value>
TwistTermsOf<Wide, Exact, Value> TwistTermsFrom(Wide px, Wide py, Wide pz, const Wide* m) {
  TwistTermsOf<Wide, Exact, Value> t{px, py, pz, {}, {}, {}};
  t.py_m5 = t.py * m[5];
  t.m4_pz = m[4] * t.pz;
  t.p3 = m[1] * t.pz - t.py * m[2];
  return t;
}

// The depth before its division by the determinant, given the rounded
// difference m4 pz - py m5 of its first term.
template <class Wide, class Exact, class Value>
Value TwistDepthFrom(const TwistTermsOf<Wide, Exact, Value>& t, const Wide* m, const Value& c,
                     const Value& m4_pz_less_py_m5) {
  return m4_pz_less_py_m5 * m[0] - t.p3 * m[3] + c * t.px;
}

template <class Wide, class Exact, class Value>
Value TwistDepthSum(const TwistTermsOf<Wide, Exact, Value>& t, const Wide* m, const Value& c) {
  return TwistDepthFrom(t, m, c, t.m4_pz - t.py_m5);
}

// The other two coordinates before their division by the determinant, given
// the rounded difference py m5 - m4 pz of the first one's last term.
template <class Wide, class Exact, class Value>
void TwistAcrossFrom(const TwistTermsOf<Wide, Exact, Value>& t, const Wide* m, const Value& a,
                     const Value& b, const Value& py_m5_less_m4_pz, Value& x, Value& y) {
  const Value p1 = t.py * m[8] - m[7] * t.pz;
  x = a * t.px - p1 * m[3] + py_m5_less_m4_pz * m[6];
  y = p1 * m[0] - b * t.px + t.p3 * m[6];
}

template <class Wide, class Exact, class Value>
void TwistAcrossSums(const TwistTermsOf<Wide, Exact, Value>& t, const Wide* m, const Value& a,
                     const Value& b, Value& x, Value& y) {
  TwistAcrossFrom(t, m, a, b, t.py_m5 - t.m4_pz, x, y);
}
