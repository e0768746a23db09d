#include "sim/flight/place_on_grid.h"

#if WINGSIM_SOFT_FLOAT

#include <algorithm>

namespace {

// Operands below 2^62 on their grids; the products below 2^124, so the
// sums of three of them and the position stay below 2^127.
constexpr int kWidestOperand = 62;
constexpr int kWidestProduct = 124;

// Three values on the grid of the finest of them, and the widest one's
// width there; false when they do not fit or are all zero.
bool ThreeOnGrid(F32 x, F32 y, F32 z, GridWide (&out)[3], int& place, int& width) {
  const uint32_t bits[3] = {x.bits, y.bits, z.bits};
  return ThreeOnGridF32(bits, kWidestOperand, out, place, width);
}

// The binary32 nearest the exact sum v of the three products and the
// position, on 2^place, when the binary64 chain's three roundings cannot
// change it.  Each rounds a value below 2 * 2^bound, 3 * 2^bound and
// 3 * 2^bound + 2^position_width (every product below 2^bound = 2^(width
// of the body + of the axes)), so the chain's sum is within
// E = 2^-53 * (8 * 2^bound + 2^position_width) * (1 + 2^-50) of v, which is
// below 2^error_bits.  The decision is taken on v's leading 64 bits, 2^dropped
// grid units each, which fall short of v by less than one of them: when v is
// farther than E from every binary32 rounding boundary, and E is below a
// quarter of v's binary32 unit (the unit below a power of two is half as
// large), the chain's sum rounds to the same binary32 as v.  False for a
// zero (whose sign the grid does not keep), a value near a boundary, or one
// outside the normal binary32 range.
bool NearestF32(const GridLeading& v, int place, int bound, int position_width, F32& out) {
  const uint64_t top = v.top;
  const int dropped = v.dropped;
  // E and the truncation in units of 2^dropped: below error_units + 1.
  const int error_bits = std::max(bound + 3, position_width) + 2 - 53;
  const int error_shift = error_bits - dropped;
  if (error_shift >= 37) return false;
  const uint64_t error_units = error_shift >= 0 ? uint64_t{1} << error_shift : 1;
  // The 24 bits kept and the 40 below them, against the midpoint 2^39.
  constexpr uint64_t kHalf = uint64_t{1} << 39;
  const uint64_t rest = top & ((kHalf << 1) - 1);
  const bool up = rest > kHalf;
  if ((up ? rest - kHalf : kHalf - rest) <= error_units + 1) return false;
  uint32_t sig = static_cast<uint32_t>(top >> 40) + (up ? 1 : 0);
  int field = place + dropped + 40 + 150;
  if (sig >> 24) {
    sig >>= 1;
    ++field;
  }
  if (field < 1 || field > 254) return false;
  out = F32::FromBits((v.negative ? 0x80000000u : 0u) | (static_cast<uint32_t>(field) << 23) |
                      (sig & 0x7FFFFFu));
  return true;
}

// body.v * a summed exactly; a body point below 2^31 (most are) takes the
// narrower products where they cost less than full ones.
GridInt ExactSum(const BodyOnGrid& body, const GridWide* a) {
  if (kNarrowProductsPay && body.width <= 31)
    return MulByNarrow(a[0].v, body.v[0].v) + MulByNarrow(a[1].v, body.v[1].v) +
           MulByNarrow(a[2].v, body.v[2].v);
  return wide::MulI64(body.v[0].v, a[0].v) + wide::MulI64(body.v[1].v, a[1].v) +
         wide::MulI64(body.v[2].v, a[2].v);
}

}  // namespace

void PreparePlacementGrid(const Vector3& right, const Vector3& forward, const Vector3& up,
                          const Vector3& at, PlacementGrid& g) {
  const F32 axes[3][3] = {
      {right.x, forward.x, up.x}, {right.y, forward.y, up.y}, {right.z, forward.z, up.z}};
  const F32 position[3] = {at.x, at.y, at.z};
  for (int c = 0; c < 3; ++c) {
    g.usable[c] = ThreeOnGrid(axes[c][0], axes[c][1], axes[c][2], g.axes[c], g.axes_place[c],
                              g.axes_width[c]) &&
                  PartsOf(position[c], g.position[c]);
    if (!g.usable[c]) continue;
    g.position_place[c] = LowestPlace(g.position[c]);
    const fixed_grid_detail::OddParts odd = fixed_grid_detail::OddPartsOfF32(position[c].bits);
    g.position_odd[c] = fixed_grid_detail::OddOnGrid(odd, odd.lowest);
  }
}

BodyOnGrid PrepareBody(const Vector3& point) {
  BodyOnGrid b;
  b.usable = ThreeOnGrid(point.x, point.y, point.z, b.v, b.place, b.width);
  return b;
}

namespace {

// v * 2^shift for 0 <= shift < 128, from 64-bit halves (WebAssembly has
// no 128-bit shift by a variable count of its own).
GridInt ShiftedUp(GridInt v, int shift) {
  if (shift == 0) return v;
  const auto u = static_cast<unsigned __int128>(v);
  const uint64_t hi = static_cast<uint64_t>(u >> 64), lo = static_cast<uint64_t>(u);
  const uint64_t new_hi = shift >= 64 ? lo << (shift - 64) : (hi << shift) | (lo >> (64 - shift));
  const uint64_t new_lo = shift >= 64 ? 0 : lo << shift;
  return static_cast<GridInt>((static_cast<unsigned __int128>(new_hi) << 64) | new_lo);
}

// The position on 2^place in 128 bits: a position far larger than the
// products' last place (an airplane far out, finely turned) is usual.
// The sum of three products below 2^124 and it stays below 2^127.
constexpr int kWidestPosition = 125;
GridInt PositionOnGrid(const GridParts& position, int place, int width) {
  if (width <= kWidestOperand) return OnGrid(position, place).v;
  const int shift = position.exp - place;
  if (shift < 0) return GridInt{position.sig >> -shift};
  return ShiftedUp(GridInt{position.sig}, shift);
}

// Products below 2^61: the three of them, shifted up to the place or not,
// below 3 * 2^61 in one signed word.  Most airplanes' products are that
// narrow, and a word's product and sum are single instructions on every
// target.
constexpr int kWidestProductInWord = 61;
int64_t ProductsInWord(const BodyOnGrid& body, const GridWide* a, int raise) {
  const int64_t exact = body.v[0].v * a[0].v + body.v[1].v * a[1].v + body.v[2].v * a[2].v;
  return static_cast<int64_t>(static_cast<uint64_t>(exact) << raise);
}

// The products and a position below 2^63 on the grid, in one word unless
// their sum overflows it; the exact sum's leading bits, false for a zero.
// The position's odd part shifted up to the place: its place is never
// finer than the grid's.
constexpr int kWidestPositionInWord = 63;
bool SumInWord(int64_t products, const PlacementGrid& g, int component, int place,
               GridLeading& sum) {
  const int shift = (g.position_place[component] - place) & 63;  // any count for a zero
  const auto at = static_cast<int64_t>(static_cast<uint64_t>(g.position_odd[component].v) << shift);
  int64_t v;
  if (__builtin_add_overflow(products, at, &v)) {
    sum = LeadingOf(GridInt{products} + at);
    return true;
  }
  if (v == 0) return false;
  sum = LeadingOf(v);
  return true;
}

// The same in two words for products below 2^124 and a position below
// 2^125.
[[gnu::noinline]] bool SumInTwoWords(GridInt products, const GridParts& position, int place,
                                     int position_width, GridLeading& sum) {
  const GridInt v = products + PositionOnGrid(position, place, position_width);
  if (v == 0) return false;
  sum = LeadingOf(v);
  return true;
}

// The exact sum's leading bits, in one word, in one and two, or in two;
// false for a zero or a sum too wide for the grid.
bool ExactSumOf(const BodyOnGrid& body, const PlacementGrid& g, int component, int place, int raise,
                int bound, int position_width, GridLeading& sum) {
  const GridWide* a = g.axes[component];
  const GridParts& position = g.position[component];
  if (position_width > kWidestPosition) return false;
  if (bound <= kWidestProductInWord) {
    const int64_t products = ProductsInWord(body, a, raise);
    if (position_width <= kWidestPositionInWord)
      return SumInWord(products, g, component, place, sum);
    return SumInTwoWords(GridInt{products}, position, place, position_width, sum);
  }
  return bound <= kWidestProduct &&
         SumInTwoWords(ShiftedUp(ExactSum(body, a), raise), position, place, position_width, sum);
}

// The world coordinate from the exact sum, on the finer of the products'
// grid and the position's (a position with a finer last place than the
// products is usual while the axes are level); false when it does not fit
// or NearestF32 declines.
bool PlaceExactly(const BodyOnGrid& body, const PlacementGrid& g, int component, F32& out) {
  const int product_place = body.place + g.axes_place[component];
  const int place = std::min(product_place, g.position_place[component]);
  const int raise = product_place - place;
  const int bound = body.width + g.axes_width[component] + raise;
  const int position_width = WidthOnGrid(g.position[component], place);
  GridLeading sum;
  return ExactSumOf(body, g, component, place, raise, bound, position_width, sum) &&
         NearestF32(sum, place, bound, position_width, out);
}

// The binary64 chain on the grid, for the few coordinates PlaceExactly
// declines; out of line, so that the usual call does not set up its
// frame.
[[gnu::noinline]] bool PlaceByChain(const BodyOnGrid& body, const PlacementGrid& g, int component,
                                    F32& out) {
  // The products lie on 2^place; a position with a finer last place, or
  // too wide on it, is declined.
  const int place = body.place + g.axes_place[component];
  const GridParts& position = g.position[component];
  if (g.position_place[component] < place ||
      body.width + g.axes_width[component] > kWidestProduct ||
      WidthOnGrid(position, place) > kWidestOperand)
    return false;
  const GridWide* a = g.axes[component];
  // A product of two binary32 values and a binary32 value are binary64
  // values as they are: added without a rounding of their own.
  const GridValue third{(body.v[2] * a[2]).v};
  const GridValue at{OnGrid(position, place).v};
  const GridValue sum = (body.v[0] * a[0] + body.v[1] * a[1]) + third + at;
  if (sum.v == 0) return false;
  out = ToF32(FromGrid(sum, place));
  return true;
}

}  // namespace

bool PlaceOnGrid(const BodyOnGrid& body, const PlacementGrid& g, int component, F32& out) {
  if (!body.usable || !g.usable[component]) return false;
  return PlaceExactly(body, g, component, out) || PlaceByChain(body, g, component, out);
}

#endif
