// Binary64 chains as integers on one fixed grid.
//
// Every binary32 value is an integer multiple of 2^lsb, where lsb is the
// place of its lowest set bit; the exact product of two such values is a
// multiple of the product of their grids, and the sum of two multiples of
// one grid is a multiple of it.  Rounding a multiple of a grid to 53
// significant bits gives again a multiple of the grid.  So when every
// operand of an expression lies on a known grid and the exponents stay in
// the normal binary64 range, each binary64 operation of the expression is
// an integer operation on signed 128-bit multiples of one grid unit: an
// addition is an integer add, a product an integer multiply, and each
// rounding to nearest-even to 53 bits is a count of leading zeros and an
// add-and-mask.  No exponent is aligned, no operand is unpacked or packed
// between operations.
//
// Zeros carry no sign here.  A signed zero changes only a result that is
// itself zero (or a division by it), so a caller takes its general path for
// any result that comes out zero.  The caller also checks, once, that the
// operands' widths keep every intermediate below 2^127.
#pragma once

#include <algorithm>
#include <cstdint>

#include "numeric/softfloat/soft_op_counts.h"
#include "numeric/wide_int.h"

using GridInt = __int128;

namespace fixed_grid_detail {

// v + (half - 1 + odd), floored to a multiple of 2^place, for a place of 1
// to 63: the rounding below, with the rounding add and the mask on the low
// word alone.  The unit, the odd bit and the mask all come from one shift.
inline GridInt RoundAtLowPlace(GridInt v, unsigned place) {
  const uint64_t lo = static_cast<uint64_t>(v);
  const uint64_t half = uint64_t{1} << (place - 1);
  const uint64_t unit = half + half;
  const uint64_t bump = half - 1 + ((lo & unit) != 0);
  const GridInt r = v + static_cast<GridInt>(bump);
  const uint64_t hi_bits = static_cast<uint64_t>(static_cast<unsigned __int128>(r) >> 64);
  const uint64_t lo_bits = static_cast<uint64_t>(r) & (0 - unit);
  return static_cast<GridInt>((static_cast<unsigned __int128>(hi_bits) << 64) | lo_bits);
}

// The same for a place of 64 or more.
inline GridInt RoundAtHighPlace(GridInt v, unsigned place) {
  const unsigned __int128 unit = static_cast<unsigned __int128>(1) << place;
  const unsigned __int128 u = static_cast<unsigned __int128>(v);
  const unsigned __int128 odd = (u >> place) & 1;
  return static_cast<GridInt>((u + (unit >> 1) - 1 + odd) & ~(unit - 1));
}

}  // namespace fixed_grid_detail

// v rounded to 53 significant bits, to nearest, ties to even.  On two's
// complement the rounding is floor((v + half - 1 + odd) / unit) * unit,
// where odd is the bit of v at the unit's place: that is round-to-nearest-
// even for both signs, and it is symmetric, as binary64 rounding is.  The
// width is that of |v| for v >= 0 and of |v| - 1 for v < 0; the two differ
// only when |v| is a power of two, which no rounding changes.  clz ^ 63 is
// the leading bit's index, one bit-scan instruction.
inline GridInt RoundTo53Bits(GridInt v) {
  using namespace fixed_grid_detail;
  const uint64_t fill = static_cast<uint64_t>(static_cast<int64_t>(v >> 64) >> 63);
  const uint64_t hi = static_cast<uint64_t>(v >> 64) ^ fill;
  if (hi == 0) {
    const uint64_t lo = static_cast<uint64_t>(v) ^ fill;
    if (lo < (uint64_t{1} << 53)) return v;
    return RoundAtLowPlace(v, static_cast<unsigned>((__builtin_clzll(lo) ^ 63) - 52));
  }
  const unsigned place = static_cast<unsigned>((__builtin_clzll(hi) ^ 63) + 12);
  if (__builtin_expect(place < 64, 1)) return RoundAtLowPlace(v, place);
  return RoundAtHighPlace(v, place);
}

// a * b for any a and |b| < 2^31, exact: a's halves times b, two 32 x 32-bit
// products in 64 bits and one shifted add.  On a target without a 64 x 64
// -> 128-bit multiply (WebAssembly) that is half the work of a full
// product; x86-64 multiplies in one instruction either way.
constexpr GridInt MulByNarrowHalves(int64_t a, int64_t b) {
  const int64_t high = (a >> 32) * b;  // below 2^62 in magnitude
  const int64_t low = static_cast<int64_t>(static_cast<uint64_t>(a) & 0xFFFFFFFFu) * b;
  return static_cast<GridInt>(high) * (GridInt{1} << 32) + low;
}
#if defined(__x86_64__) && !defined(WINGSIM_PORTABLE_WIDE)
constexpr bool kNarrowProductsPay = false;
inline GridInt MulByNarrow(int64_t a, int64_t b) { return wide::MulI64(a, b); }
#else
constexpr bool kNarrowProductsPay = true;
inline GridInt MulByNarrow(int64_t a, int64_t b) { return MulByNarrowHalves(a, b); }
#endif

// A binary32 operand on the grid: an integer below 2^62 in magnitude.
struct GridWide {
  int64_t v;
};
// The exact product of two GridWide values.
struct GridExact {
  GridInt v;
};
// A binary64 value on the grid: at most 53 significant bits.
struct GridValue {
  GridInt v;
};

// Counting builds tally each as the binary64 operation it stands for.
inline GridExact operator*(GridWide a, GridWide b) {
  SOFT_COUNT(kMul);
  SOFT_COUNT(kExactProduct);
  SOFT_COUNT(kOnGrid);
  return GridExact{wide::MulI64(a.v, b.v)};
}
inline GridValue operator+(GridExact a, GridExact b) {
  SOFT_COUNT(kAdd);
  SOFT_COUNT(kExactSum);
  SOFT_COUNT(kOnGrid);
  return GridValue{RoundTo53Bits(a.v + b.v)};
}
inline GridValue operator-(GridExact a, GridExact b) {
  SOFT_COUNT(kSub);
  SOFT_COUNT(kExactSum);
  SOFT_COUNT(kOnGrid);
  return GridValue{RoundTo53Bits(a.v - b.v)};
}
inline GridValue operator+(GridValue a, GridValue b) {
  SOFT_COUNT(kAdd);
  SOFT_COUNT(kOnGrid);
  return GridValue{RoundTo53Bits(a.v + b.v)};
}
inline GridValue operator-(GridValue a, GridValue b) {
  SOFT_COUNT(kSub);
  SOFT_COUNT(kOnGrid);
  return GridValue{RoundTo53Bits(a.v - b.v)};
}
inline GridValue operator*(GridValue a, GridWide b) {
  SOFT_COUNT(kMul);
  SOFT_COUNT(kOnGrid);
  return GridValue{RoundTo53Bits(wide::MulI128ByI64(a.v, b.v))};
}

// ---- binary32 and binary64 bit patterns on a grid ----

// A binary32 value as significand * 2^exp (the significand below 2^24,
// zero for a zero); false for an infinity or NaN.
struct GridParts {
  int64_t sig;  // signed
  int exp;
};
inline bool PartsOfF32(uint32_t bits, GridParts& p) {
  const int field = static_cast<int>((bits >> 23) & 0xFF);
  if (field == 0xFF) return false;
  int64_t sig = bits & 0x7FFFFF;
  if (field != 0) sig |= 0x800000;
  p.sig = (bits >> 31) ? -sig : sig;
  p.exp = (field == 0 ? 1 : field) - 150;
  return true;
}

// The place of the lowest set bit of a nonzero value; a large number for a
// zero, which lies on every grid.
constexpr int kGridAnyPlace = 1 << 20;
inline int LowestPlace(GridParts p) {
  if (p.sig == 0) return kGridAnyPlace;
  return p.exp + __builtin_ctzll(static_cast<uint64_t>(p.sig));
}
// An upper bound on the bits of the value's multiple of 2^grid.
inline int WidthOnGrid(GridParts p, int grid) { return p.sig == 0 ? 0 : p.exp + 24 - grid; }
// The value as a multiple of 2^grid; grid is at most LowestPlace(p) and the
// width on it at most 63.  The bits shifted out to the right are zeros.
inline GridWide OnGrid(GridParts p, int grid) {
  const int shift = p.exp - grid;
  if (p.sig == 0) return GridWide{0};
  if (shift >= 0) return GridWide{static_cast<int64_t>(static_cast<uint64_t>(p.sig) << shift)};
  return GridWide{p.sig >> -shift};
}

namespace fixed_grid_detail {

// A binary32 value by its bits as odd * 2^lowest (odd the significand with
// its trailing zeros shifted out), its exponent, and its sign as a mask of
// all ones or none.  A zero has no bits and the coarsest place, so that a
// minimum of places passes over it; its exponent, the subnormals', is no
// other's maximum.  Infinities and NaNs are the caller's to exclude.
struct OddParts {
  uint32_t odd;
  int lowest;
  int exp;
  uint64_t sign;
};
inline OddParts OddPartsOfF32(uint32_t bits) {
  const uint32_t magnitude = bits & 0x7FFFFFFF;
  const bool normal = magnitude >= 0x800000;
  const uint32_t sig = normal ? (magnitude & 0x7FFFFF) | 0x800000 : magnitude;
  const int exp = normal ? static_cast<int>(magnitude >> 23) - 150 : -149;
  const int trailing = __builtin_ctz(sig | 0x80000000u);
  return {sig >> trailing, sig == 0 ? kGridAnyPlace : exp + trailing, exp,
          0 - static_cast<uint64_t>(bits >> 31)};
}

// odd * 2^(lowest - place) with the sign, for lowest - place below 63 (or
// any count for a zero, which the count's mask leaves zero).
inline GridWide OddOnGrid(const OddParts& p, int place) {
  const uint64_t magnitude = uint64_t{p.odd} << ((p.lowest - place) & 63);
  return GridWide{static_cast<int64_t>((magnitude ^ p.sign) - p.sign)};
}

}  // namespace fixed_grid_detail

// Three binary32 values, by their bits, on the grid of the finest of them,
// and the widest one's width there: what PartsOfF32, LowestPlace,
// WidthOnGrid and OnGrid give value by value, with no branch per value.  A
// value's place is at least the grid's, so each is its odd part shifted
// up.  False for an infinity or NaN, three zeros, or a width above
// widest (at most 62); out, place and width are then unspecified.
inline bool ThreeOnGridF32(const uint32_t (&bits)[3], int widest, GridWide (&out)[3], int& place,
                           int& width) {
  using namespace fixed_grid_detail;
  // Below the infinities' magnitude, all three.
  const bool finite = std::max(bits[0] & 0x7FFFFFFF,
                               std::max(bits[1] & 0x7FFFFFFF, bits[2] & 0x7FFFFFFF)) < 0x7F800000u;
  const OddParts p[3] = {OddPartsOfF32(bits[0]), OddPartsOfF32(bits[1]), OddPartsOfF32(bits[2])};
  place = std::min(p[0].lowest, std::min(p[1].lowest, p[2].lowest));
  width = std::max(p[0].exp, std::max(p[1].exp, p[2].exp)) + 24 - place;
  if (!finite || place == kGridAnyPlace || width > widest) return false;
  for (int i = 0; i < 3; ++i) out[i] = OddOnGrid(p[i], place);
  return true;
}

// The binary64 value sig * 2^exp (sig below 2^53, a sign apart) as a
// multiple of 2^grid in fewer than 127 bits; false when it does not lie on
// the grid or is too wide.
inline bool ValueOnGrid(uint64_t sig, int exp, bool negative, int grid, GridValue& out,
                        int& width) {
  if (sig == 0) {
    out.v = 0;
    width = 0;
    return true;
  }
  const int shift = exp - grid;
  if (shift < 0) {
    if (shift <= -53 || (sig & ((uint64_t{1} << -shift) - 1)) != 0) return false;
    sig >>= -shift;
  } else if (shift > 126 - 53) {
    return false;
  }
  const GridInt v =
      static_cast<GridInt>(static_cast<unsigned __int128>(sig) << (shift < 0 ? 0 : shift));
  out.v = negative ? -v : v;
  width = 53 + shift;
  return true;
}

// A nonzero GridValue on the grid 2^grid as sign, significand (leading bit
// at 52) and binary64 exponent field; the caller keeps the value in the
// normal range.
inline void SplitGridValue(GridValue a, int grid, uint64_t& sig, int& field, bool& negative) {
  negative = a.v < 0;
  const unsigned __int128 m =
      negative ? -static_cast<unsigned __int128>(a.v) : static_cast<unsigned __int128>(a.v);
  const uint64_t hi = static_cast<uint64_t>(m >> 64);
  const int width =
      hi != 0 ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<uint64_t>(m));
  sig = width >= 53 ? static_cast<uint64_t>(m >> (width - 53))
                    : static_cast<uint64_t>(m) << (53 - width);
  field = grid + width + 1022;
}

// A nonzero grid integer's sign and the leading 64 bits of its magnitude
// (the leading bit at 63), in units of 2^dropped grid units; the bits cut
// off are less than one of those units.
struct GridLeading {
  uint64_t top;
  int dropped;
  bool negative;
};
inline GridLeading LeadingOf(GridInt v) {
  const bool negative = v < 0;
  const unsigned __int128 m =
      negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  const uint64_t hi = static_cast<uint64_t>(m >> 64), lo = static_cast<uint64_t>(m);
  if (hi == 0) {
    const int lead = __builtin_clzll(lo);
    return {lo << lead, -lead, negative};
  }
  const int lead = __builtin_clzll(hi);
  return {lead == 0 ? hi : (hi << lead) | (lo >> (64 - lead)), 64 - lead, negative};
}
// The same for a nonzero value in one word.
inline GridLeading LeadingOf(int64_t v) {
  const bool negative = v < 0;
  const uint64_t m = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const int lead = __builtin_clzll(m);
  return {m << lead, -lead, negative};
}
