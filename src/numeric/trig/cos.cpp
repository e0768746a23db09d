/*
 * Cosine: special and tiny inputs return early, small ones go straight to the cosine kernel, and
 * the rest are reduced first.
 */
#include "numeric/trig.h"
#include "numeric/trig/trig_internal.h"

namespace {

// Below 2^-27, x^2/2 is less than half an ulp below 1: cos(x) rounds to 1.
constexpr uint64_t kTinyBits = 0x3e40000000000000ull;

}  // namespace

F64 Cos(F64 x) {
  using namespace trig;
  uint64_t abs_bits = AbsBits(x);
  if (IsNaN(x)) return QuietNaN(x);
  if (IsInfinite(x)) return DefaultNaN();
  if (abs_bits < kTinyBits) return kOneF;
  if (abs_bits <= kPiOverFourBits) return CosKernel({Abs(x), kZeroF});

  // Cosine is even, so the sign can be dropped.
  Reduced red = ReducePiOverTwo(Abs(x));
  // Shifting by quarter turns swaps kernels: cos(r + pi/2) = -sin(r), cos(r + pi) = -cos(r).
  switch (red.quadrant) {
    case 0:
      return CosKernel(red.r);
    case 1:
      return -SinKernel(red.r);
    case 2:
      return -CosKernel(red.r);
    default:
      return SinKernel(red.r);
  }
}
