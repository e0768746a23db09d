#include "sim/geometry/pixel_estimate.h"

#if WINGSIM_SOFT_FLOAT

#include "numeric/constants.h"
#include "numeric/wide_int.h"

namespace {

using wide::u128;

// Estimates are signed fixed-point numbers of 2^-48 pixel.
constexpr int kFractionBits = 48;
constexpr int64_t kOnePixel = int64_t{1} << kFractionBits;

// How far out an estimate is taken (its terms, coordinate * zoom / depth
// and the row's times its factor, below 2^largest_bits units) and how close
// to an integer it is left to the chain.
struct Tolerance {
  int largest_bits;
  uint64_t margin;
};
// From binary32 coordinates: 2^14 pixels out, 2^-30 pixel.
constexpr Tolerance kFromCoordinates{kFractionBits + 14, uint64_t{1} << (kFractionBits - 30)};
// From binary64 numerators, whose binary32 roundings are still to come:
// 2^12 pixels out, 2^-9 pixel.
constexpr Tolerance kFromNumerators{kFractionBits + 12, uint64_t{1} << (kFractionBits - 9)};

// A finite binary64 constant as significand (leading bit at 52), the power of
// two of its last place and its sign.
struct Parts {
  uint64_t sig;
  int exp;
  uint32_t sign;
};
constexpr Parts PartsOfConstant(F64 c) {
  const uint64_t b = c.ToBits();
  return {(b & 0xFFFFFFFFFFFFFull) | (uint64_t{1} << 52),
          static_cast<int>((b >> 52) & 0x7FF) - 1075, static_cast<uint32_t>(b >> 63)};
}

// A whole-numbered constant in units of 2^-48 pixel.
constexpr bool IsWholeBelow2To14(F64 c) {
  const Parts p = PartsOfConstant(c);
  return p.exp < 0 && p.exp > -53 && (p.sig & ((uint64_t{1} << -p.exp) - 1)) == 0 &&
         (p.sig >> -p.exp) < (uint64_t{1} << 14);
}
constexpr int64_t FixedOfWhole(F64 c) {
  const Parts p = PartsOfConstant(c);
  const int64_t magnitude = static_cast<int64_t>(p.sig >> -p.exp) << kFractionBits;
  return p.sign ? -magnitude : magnitude;
}

static_assert(IsWholeBelow2To14(kCentreColumn) && IsWholeBelow2To14(kCentreRow),
              "the estimate adds the centre as a whole number of pixels");
constexpr int64_t kColumnCentre = FixedOfWhole(kCentreColumn);
constexpr int64_t kRowCentre = FixedOfWhole(kCentreRow);
constexpr Parts kRow = PartsOfConstant(kRowFactor);

// A normal binary32 value; false for any other value.
bool NormalParts(F32 f, Parts& p) {
  const uint32_t b = f.ToBits();
  const int field = static_cast<int>((b >> 23) & 0xFF);
  if (field == 0 || field == 0xFF) return false;
  p = {(b & 0x7FFFFFu) | 0x800000u, field - 150, b >> 31};
  return true;
}

// sig * factor * 2^shift, truncated (sig below 2^53, factor below 2^64);
// false when it reaches 2^largest_bits.
bool Term(uint64_t sig, uint64_t factor, int shift, int largest_bits, uint64_t& out) {
  const u128 product = wide::MulU64(sig, factor);  // below 2^117
  if (shift < 0) {
    const u128 term = -shift >= 128 ? 0 : product >> -shift;
    if ((term >> largest_bits) != 0) return false;
    out = static_cast<uint64_t>(term);
  } else {
    if (shift >= largest_bits || (product >> (largest_bits - shift)) != 0) return false;
    out = static_cast<uint64_t>(product) << shift;
  }
  return true;
}

int64_t WithSign(uint64_t magnitude, uint32_t sign) {
  return sign ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

// The truncation toward zero of the estimate v; false when v is within the
// margin of an integer (zero included).
bool Truncated(int64_t v, uint64_t margin, int16_t& out) {
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const uint64_t fraction = magnitude & (kOnePixel - 1);
  if (fraction <= margin || fraction >= kOnePixel - margin) return false;
  const int64_t whole = static_cast<int64_t>(magnitude >> kFractionBits);
  out = static_cast<int16_t>(v < 0 ? -whole : whole);
  return true;
}

// A zoom between 2^-800 and 2^801 keeps depth / zoom normal for every
// depth between 2^-126 and 2^128.
bool OrdinaryZoom(const Reciprocal64& zoom) {
  return static_cast<unsigned>(zoom.exp - (0x3FF - 800)) <= 1600;
}

// The pixel of (across, down) * zoom / depth: depth's significand has its
// leading bit at depth_bits - 1 (24 or 53).
bool PixelOfRatios(const Parts& across, const Parts& down, const Parts& depth, int depth_bits,
                   const Reciprocal64& zoom, const Tolerance& t, ScreenPoint& s) {
  // zoom's significand / depth's = factor 2^-k, with factor in [2^62, 2^64)
  // short of the exact quotient by less than 2^-62 of it.
  const int k = 10 + depth_bits;
  const uint64_t factor =
      wide::Divide128By64(zoom.sig >> (64 - k), zoom.sig << k, depth.sig).quotient;
  const int shift = zoom.exp - 1075 - depth.exp - k + kFractionBits;
  // The row's factor times it, short by less than 2^-60 of the exact product.
  const uint64_t row_factor = static_cast<uint64_t>(wide::MulU64(factor, kRow.sig) >> 53);
  uint64_t column, row;
  if (!Term(across.sig, factor, across.exp + shift, t.largest_bits, column) ||
      !Term(down.sig, row_factor, down.exp + kRow.exp + 53 + shift, t.largest_bits, row))
    return false;
  const uint32_t depth_sign = depth.sign ^ zoom.sign;
  ScreenPoint pixel;
  if (!Truncated(WithSign(column, across.sign ^ depth_sign) + kColumnCentre, t.margin, pixel.x) ||
      !Truncated(WithSign(row, down.sign ^ depth_sign ^ kRow.sign) + kRowCentre, t.margin, pixel.y))
    return false;
  s = pixel;
  return true;
}

// (top * factor) * 2^shift in units of 2^-48 pixel, truncated, for a
// product below 2^64; false when it reaches 2^largest_bits.
bool ShortTerm(uint64_t product, int shift, int largest_bits, uint64_t& out) {
  if (shift < 0) {
    out = -shift >= 64 ? 0 : product >> -shift;
    return (out >> largest_bits) == 0;
  }
  if (shift >= largest_bits || (product >> (largest_bits - shift)) != 0) return false;
  out = product << shift;
  return true;
}

Parts PartsOfNumerator(const NumeratorParts& n) {
  return {n.sig, n.field - 1075, n.negative ? 1u : 0u};
}

}  // namespace

bool PixelByEstimate(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s) {
  Parts x, y, z;
  return OrdinaryZoom(zoom.r) && NormalParts(q.x, x) && NormalParts(q.y, y) &&
         NormalParts(q.z, z) && PixelOfRatios(x, y, z, 24, zoom.r, kFromCoordinates, s);
}

bool PixelOfNumerators(const NumeratorParts& x, const NumeratorParts& y, const NumeratorParts& z,
                       const F64Divisor& zoom, ScreenPoint& s) {
  return OrdinaryZoom(zoom.r) && PixelOfRatios(PartsOfNumerator(x), PartsOfNumerator(y),
                                               PartsOfNumerator(z), 53, zoom.r, kFromNumerators, s);
}

bool PixelOfNumeratorTops(const NumeratorTop& x, const NumeratorTop& y, const NumeratorTop& z,
                          const F64Divisor& zoom, ScreenPoint& s) {
  if (!OrdinaryZoom(zoom.r)) return false;
  // zoom = (zoom_top + t) * 2^(exp - 1054), and zoom_top * 2^31 / z.top
  // is in (2^30, 2^32): factor * 2^-31 is zoom's top over z's.
  const uint64_t zoom_top = zoom.r.sig >> 21;
  const uint64_t factor = (zoom_top << 31) / z.top;
  const int shift = zoom.r.exp - 1054 - 31 - z.exp + kFractionBits;
  constexpr uint64_t kRowTop = kRow.sig >> 21;  // the row factor's 2^(exp + 21)
  const uint64_t row_factor = (factor * kRowTop) >> 32;
  uint64_t column, row;
  if (!ShortTerm(x.top * factor, x.exp + shift, kFromNumerators.largest_bits, column) ||
      !ShortTerm(y.top * row_factor, y.exp + shift + kRow.exp + 21 + 32,
                 kFromNumerators.largest_bits, row))
    return false;
  const uint32_t depth_sign = (z.negative ? 1u : 0u) ^ zoom.r.sign;
  const uint32_t across_sign = (x.negative ? 1u : 0u) ^ depth_sign;
  const uint32_t down_sign = (y.negative ? 1u : 0u) ^ depth_sign ^ kRow.sign;
  ScreenPoint pixel;
  const uint64_t margin = kFromNumerators.margin;
  if (!Truncated(WithSign(column, across_sign) + kColumnCentre, margin, pixel.x) ||
      !Truncated(WithSign(row, down_sign) + kRowCentre, margin, pixel.y))
    return false;
  s = pixel;
  return true;
}

#endif
