#include "sim/geometry/pixel_estimate.h"

#if WINGSIM_SOFT_FLOAT

#include "numeric/constants.h"
#include "numeric/wide_int.h"

namespace {

using wide::u128;

// Estimates are signed fixed-point numbers of 2^-48 pixel.
constexpr int kFractionBits = 48;
constexpr int64_t kOnePixel = int64_t{1} << kFractionBits;
// Estimates closer than 2^-30 to an integer are left to the chain.
constexpr uint64_t kMargin = uint64_t{1} << (kFractionBits - 30);
// Terms (coordinate * zoom / depth, the row's times its factor) of 2^14
// pixels and more are left to the chain.
constexpr uint64_t kLargestTerm = uint64_t{1} << (kFractionBits + 14);

// A finite binary64 constant as significand (leading bit at 52), the power of
// two of its last place and its sign.
struct ConstantParts {
  uint64_t sig;
  int exp;
  uint32_t sign;
};
constexpr ConstantParts PartsOfConstant(F64 c) {
  const uint64_t b = c.ToBits();
  return {(b & 0xFFFFFFFFFFFFFull) | (uint64_t{1} << 52),
          static_cast<int>((b >> 52) & 0x7FF) - 1075, static_cast<uint32_t>(b >> 63)};
}

// A whole-numbered constant in units of 2^-48 pixel.
constexpr bool IsWholeBelow2To14(F64 c) {
  const ConstantParts p = PartsOfConstant(c);
  return p.exp < 0 && p.exp > -53 && (p.sig & ((uint64_t{1} << -p.exp) - 1)) == 0 &&
         (p.sig >> -p.exp) < (uint64_t{1} << 14);
}
constexpr int64_t FixedOfWhole(F64 c) {
  const ConstantParts p = PartsOfConstant(c);
  const int64_t magnitude = static_cast<int64_t>(p.sig >> -p.exp) << kFractionBits;
  return p.sign ? -magnitude : magnitude;
}

static_assert(IsWholeBelow2To14(kCentreColumn) && IsWholeBelow2To14(kCentreRow),
              "the estimate adds the centre as a whole number of pixels");
constexpr int64_t kColumnCentre = FixedOfWhole(kCentreColumn);
constexpr int64_t kRowCentre = FixedOfWhole(kCentreRow);
constexpr ConstantParts kRow = PartsOfConstant(kRowFactor);

// A normal binary32 value as significand (below 2^24), the power of two of
// its last place and its sign; false for any other value.
struct CoordinateParts {
  uint64_t sig;
  int exp;
  uint32_t sign;
};
bool NormalParts(F32 f, CoordinateParts& p) {
  const uint32_t b = f.ToBits();
  const int field = static_cast<int>((b >> 23) & 0xFF);
  if (field == 0 || field == 0xFF) return false;
  p = {(b & 0x7FFFFFu) | 0x800000u, field - 150, b >> 31};
  return true;
}

// sig * factor * 2^shift, truncated (sig below 2^24, factor below 2^64);
// false when it reaches kLargestTerm.
bool Term(uint64_t sig, uint64_t factor, int shift, uint64_t& out) {
  const u128 product = wide::MulU64(sig, factor);  // below 2^88
  if (shift <= -88) {
    out = 0;
  } else if (shift < 0) {
    const u128 term = product >> -shift;
    if (term >= kLargestTerm) return false;
    out = static_cast<uint64_t>(term);
  } else {
    if (shift >= 62 || (product >> (62 - shift)) != 0) return false;
    out = static_cast<uint64_t>(product) << shift;
  }
  return true;
}

int64_t WithSign(uint64_t magnitude, uint32_t sign) {
  return sign ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

// The truncation toward zero of the estimate v; false when v is within the
// margin of an integer (zero included).
bool Truncated(int64_t v, int16_t& out) {
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const uint64_t fraction = magnitude & (kOnePixel - 1);
  if (fraction <= kMargin || fraction >= kOnePixel - kMargin) return false;
  const int64_t whole = static_cast<int64_t>(magnitude >> kFractionBits);
  out = static_cast<int16_t>(v < 0 ? -whole : whole);
  return true;
}

}  // namespace

bool PixelByEstimate(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s) {
  const Reciprocal64& d = zoom.r;
  // A zoom between 2^-800 and 2^801 keeps depth / zoom normal for every
  // normal binary32 depth.
  if (static_cast<unsigned>(d.exp - (0x3FF - 800)) > 1600) return false;
  CoordinateParts x, y, z;
  if (!NormalParts(q.x, x) || !NormalParts(q.y, y) || !NormalParts(q.z, z)) return false;
  // zoom / depth = factor 2^(zoom_exp - z.exp - 34), with factor in [2^62,
  // 2^64) short of the exact quotient by less than 2^-62 of it.
  const uint64_t factor = wide::Divide128By64(d.sig >> 30, d.sig << 34, z.sig).quotient;
  const int zoom_exp = d.exp - 1075;
  const int shift = zoom_exp - z.exp - 34 + kFractionBits;
  // The row's factor times it, short by less than 2^-60 of the exact product.
  const uint64_t row_factor = static_cast<uint64_t>(wide::MulU64(factor, kRow.sig) >> 53);
  uint64_t across, down;
  if (!Term(x.sig, factor, x.exp + shift, across) ||
      !Term(y.sig, row_factor, y.exp + kRow.exp + 53 + shift, down))
    return false;
  const uint32_t depth_sign = z.sign ^ d.sign;
  ScreenPoint pixel;
  if (!Truncated(WithSign(across, x.sign ^ depth_sign) + kColumnCentre, pixel.x) ||
      !Truncated(WithSign(down, y.sign ^ depth_sign ^ kRow.sign) + kRowCentre, pixel.y))
    return false;
  s = pixel;
  return true;
}

#endif
