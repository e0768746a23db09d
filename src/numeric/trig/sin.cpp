#include "numeric/trig.h"
#include "numeric/trig/trig_internal.h"

namespace {

// Below 2^-26, x^3/6 is less than half an ulp of x: sin(x) rounds to x.
constexpr uint64_t kTinyBits = 0x3e50000000000000ull;

}  // namespace

F64 Sin(F64 x) {
  using namespace trig;
  uint64_t abs_bits = AbsBits(x);
  if (IsNaN(x)) return QuietNaN(x);
  if (IsInfinite(x)) return DefaultNaN();
  if (abs_bits < kTinyBits) return x;  // also keeps the sign of zero
  if (abs_bits <= kPiOverFourBits) return SinKernel({x, kZeroF});

  Reduced red = ReducePiOverTwo(Abs(x));
  F64 y = (red.quadrant & 1) ? CosKernel(red.r) : SinKernel(red.r);
  bool negate = (red.quadrant >= 2) != IsNegative(x);
  return negate ? -y : y;
}
