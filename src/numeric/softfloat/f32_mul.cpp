/*
 * Multiplies two binary32 patterns through a 64-bit integer product, once infinities, NaNs, zeros
 * and subnormals are sorted out, and leaves rounding to RoundPackToF32.
 */
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_internal.h"

using namespace softfloat_detail;

namespace {

[[gnu::cold, gnu::noinline]] uint32_t MultiplySpecial(uint32_t a, uint32_t b, bool sign) {
  if (F32IsNaN(a) || F32IsNaN(b)) return PropagateNaNF32(a, b);
  if ((a << 1) == 0 || (b << 1) == 0) return kF32DefaultNaN;  // 0 * inf
  return F32Inf(sign);
}

}  // namespace

uint32_t f32_mul(uint32_t a, uint32_t b) {
  bool sign = F32Sign(a ^ b);
  int exp_a = F32Exp(a);
  int exp_b = F32Exp(b);
  uint32_t sig_a = F32Frac(a);
  uint32_t sig_b = F32Frac(b);

  // Must precede the zero returns below, or 0 * inf would give zero.
  if (exp_a == kF32ExpMax || exp_b == kF32ExpMax) return MultiplySpecial(a, b, sign);
  if (exp_a == 0) {
    if (sig_a == 0) return F32Zero(sign);
    NormalF32 n = NormaliseSubnormalF32(sig_a);
    exp_a = n.exp;
    sig_a = n.sig;
  }
  if (exp_b == 0) {
    if (sig_b == 0) return F32Zero(sign);
    NormalF32 n = NormaliseSubnormalF32(sig_b);
    exp_b = n.exp;
    sig_b = n.sig;
  }

  int exp_z = exp_a + exp_b - 0x7F;
  // Leading bits at 30 and 31 put the high half's at 29 or 30; the low half matters only as a
  // sticky bit.
  uint64_t product = static_cast<uint64_t>((sig_a | kF32HiddenBit) << 7) *
                     static_cast<uint64_t>((sig_b | kF32HiddenBit) << 8);
  uint32_t sig_z = static_cast<uint32_t>(product >> 32) | (static_cast<uint32_t>(product) != 0);
  // 1 * 1 gives 0x20000000 and is doubled; 1.5 * 1.5 gives 0x48000000 and stays.
  if (sig_z < 0x40000000u) {
    --exp_z;
    sig_z <<= 1;
  }
  return RoundPackToF32(sign, exp_z, sig_z);
}
