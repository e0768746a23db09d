// Sin and Cos of the same argument with one argument reduction and one
// kernel evaluation; each result has exactly the bits of Sin(x) or Cos(x).
#include "numeric/trig.h"
#include "numeric/trig/trig_internal.h"

namespace {

// The thresholds of Sin and Cos: below them sin(x) rounds to x and cos(x)
// to 1.
constexpr uint64_t kSinTinyBits = 0x3e50000000000000ull;  // 2^-26
constexpr uint64_t kCosTinyBits = 0x3e40000000000000ull;  // 2^-27

}  // namespace

void SinCos(F64 x, F64& sin_x, F64& cos_x) {
  using namespace trig;
  uint64_t abs_bits = AbsBits(x);
  if (IsNaN(x)) {
    sin_x = cos_x = QuietNaN(x);
    return;
  }
  if (IsInfinite(x)) {
    sin_x = cos_x = DefaultNaN();
    return;
  }
  if (abs_bits < kSinTinyBits) {
    sin_x = x;  // also keeps the sign of zero
    cos_x = abs_bits < kCosTinyBits ? kOneF : CosKernel({Abs(x), kZeroF});
    return;
  }
  F64 s, c;
  if (abs_bits <= kPiOverFourBits) {
    // Sin's kernel would see {-|x|, +0} and negate it to {|x|, -0}; the sign
    // of that zero low part reaches no result, so both kernels start from
    // {|x|, +0} here.
    SinCosKernel({Abs(x), kZeroF}, s, c);
    sin_x = IsNegative(x) ? -s : s;
    cos_x = c;
    return;
  }
  Reduced red = ReducePiOverTwo(Abs(x));
  SinCosKernel(red.r, s, c);
  // x = r + q pi/2: sin x = (s, c, -s, -c)[q] and cos x = (c, -s, -c, s)[q],
  // then sin is odd.
  F64 sin_abs = (red.quadrant & 1) ? c : s;
  bool negate_sin = (red.quadrant >= 2) != IsNegative(x);
  sin_x = negate_sin ? -sin_abs : sin_abs;
  F64 cos_abs = (red.quadrant & 1) ? s : c;
  bool negate_cos = red.quadrant == 1 || red.quadrant == 2;
  cos_x = negate_cos ? -cos_abs : cos_abs;
}
