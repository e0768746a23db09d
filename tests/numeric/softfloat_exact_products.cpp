// Sums and differences of two exact products of widened binary32 values
// against the FPU, where a * b + c * d in double is exactly that: both
// products are exact, so the one rounding is the sum's.  The cases are the
// ones the 64-bit exact sum has to get right: exponent gaps on both sides of
// the largest it takes, exact cancellation (+0), sums of zero products (their
// signs), ties at the last place, and operands that are not normal.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "numeric/softfloat/softfloat_exact.h"
#include "softfloat_operands.h"

namespace {

float F(uint32_t x) { return std::bit_cast<float>(x); }
double D(uint64_t x) { return std::bit_cast<double>(x); }
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

struct Quad {
  uint32_t a, b, c, d;
};

Unpacked64 Product(uint32_t x, uint32_t y) {
  return f64u_mul_exact(f32_unpack_to_f64(x), f32_unpack_to_f64(y));
}

// Both sums, and the products on their own, against the FPU.
void Check(const Quad& q) {
  const double ab = static_cast<double>(F(q.a)) * F(q.b);
  const double cd = static_cast<double>(F(q.c)) * F(q.d);
  const Unpacked64 p = Product(q.a, q.b), r = Product(q.c, q.d);
  const struct {
    const char* name;
    uint64_t soft, hard;
  } results[] = {{"a*b", f64_pack(p), Bits(ab)},
                 {"a*b + c*d", f64_pack(f64u_add_exact(p, r)), Bits(ab + cd)},
                 {"a*b - c*d", f64_pack(f64u_sub_exact(p, r)), Bits(ab - cd)}};
  for (const auto& result : results) {
    const bool both_nan = D(result.soft) != D(result.soft) && D(result.hard) != D(result.hard);
    EXPECT_TRUE(result.soft == result.hard || both_nan)
        << result.name << " for " << std::hex << q.a << " " << q.b << " " << q.c << " " << q.d
        << ": " << result.soft << ", FPU " << result.hard;
  }
}

TEST(ExactProducts, EdgeCases) {
  const Quad cases[] = {
      {0x3f800000, 0x3f800000, 0x3f800000, 0x3f800000},  // 1*1 -+ 1*1: 2 and +0
      {0x3fc00000, 0x40000000, 0x40400000, 0x3f800000},  // 1.5*2 - 3*1: +0 from cancellation
      {0x00000000, 0x3f800000, 0x80000000, 0x3f800000},  // +0 + -0 is +0, +0 - -0 is +0
      {0x80000000, 0x3f800000, 0x00000000, 0x3f800000},  // -0 - +0 is -0
      {0x80000000, 0x3f800000, 0x80000000, 0x3f800000},  // -0 + -0 is -0
      {0x3f800000, 0x3f800000, 0x00000000, 0x3f800000},  // x - 0 is x
      {0x3f800001, 0x3f800001, 0x38800000, 0x3f800000},  // gap 14: still exact
      {0x3f800001, 0x3f800001, 0x38000000, 0x3f800000},  // gap 15: the general addition
      {0x4b7fffff, 0x4b7fffff, 0x4b7fffff, 0x42800000},  // gap 18, 48-bit significands
      {0x3f800001, 0x3f800001, 0x3f800001, 0x80000001},  // a tiny subnormal factor
      {0x4b7fffff, 0x4b7fffff, 0x3f800000, 0x3f800000},  // 48 bits and 1: a tie to even
      {0x4b7fffff, 0x4b7fffff, 0x3f800000, 0x3fc00000},  // just above a tie
      {0x7f7fffff, 0x7f7fffff, 0x00800000, 0x00800000},  // widest exponent gap
      {0x7f800000, 0x3f800000, 0x3f800000, 0x3f800000},  // infinity
      {0x7f800000, 0x00000000, 0x3f800000, 0x3f800000},  // infinity times zero: NaN
      {0x7fc00000, 0x3f800000, 0x3f800000, 0x3f800000},  // NaN
  };
  for (const Quad& q : cases) Check(q);
}

// Random operands of every class, and pairs of products with close
// exponents (the exact sum's own path), cancelling ones among them.
TEST(ExactProducts, RandomOperands) {
  OperandGenerator gen(0x5eed1);
  const int cases = CasesPerOperation();
  for (int i = 0; i < cases; ++i) {
    uint64_t a, b, c, d;
    gen.Pair(kBinary32, &a, &b);
    gen.Pair(kBinary32, &c, &d);
    Check({static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c),
           static_cast<uint32_t>(d)});
    // c * d near a * b: the same exponents, a few units apart.
    const auto a32 = static_cast<uint32_t>(a), b32 = static_cast<uint32_t>(b);
    const uint32_t nudge = static_cast<uint32_t>(gen.Below(5));
    Check({a32, b32, a32 + nudge, b32 ^ static_cast<uint32_t>(gen.Below(2) << 31)});
  }
}

}  // namespace
