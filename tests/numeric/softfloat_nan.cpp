// The NaN a result carries.  The FPU comparison accepts any NaN for any NaN;
// these pin down the SSE choices: the first NaN operand, made quiet, wins,
// and an invalid operation gives the negative default NaN.
#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_inline.h"

namespace {

constexpr uint64_t kQuiet64 = 0x7FF8000000000123ull;
constexpr uint64_t kSignaling64 = 0x7FF0000000000456ull;
constexpr uint64_t kDefault64 = 0xFFF8000000000000ull;
constexpr uint64_t kInf64 = 0x7FF0000000000000ull;
constexpr uint64_t kOne64 = 0x3FF0000000000000ull;

struct Case64 {
  const char* what;
  uint64_t (*op)(uint64_t, uint64_t);
  uint64_t a, b, expected;
};

TEST(SoftfloatNaN, Binary64Results) {
  const Case64 cases[] = {
      {"quiet first", f64_add, kQuiet64, kSignaling64, kQuiet64},
      {"signaling first, made quiet", f64_mul, kSignaling64, kQuiet64,
       kSignaling64 | 0x0008000000000000ull},
      {"NaN second", f64_div, kOne64, kQuiet64 | (1ull << 63), kQuiet64 | (1ull << 63)},
      {"sub keeps the NaN's sign", f64_sub, kOne64, kQuiet64, kQuiet64},
      {"inf - inf", f64_sub, kInf64, kInf64, kDefault64},
      {"inf + -inf", f64_add, kInf64, kInf64 | (1ull << 63), kDefault64},
      {"0 * inf", f64_mul, 0, kInf64, kDefault64},
      {"0 / 0", f64_div, 1ull << 63, 0, kDefault64},
      {"inf / inf", f64_div, kInf64, kInf64, kDefault64},
      {"sqrt(-1)", [](uint64_t a, uint64_t) { return f64_sqrt(a); }, kOne64 | (1ull << 63), 0,
       kDefault64},
      {"sqrt(sNaN)", [](uint64_t a, uint64_t) { return f64_sqrt(a); }, kSignaling64, 0,
       kSignaling64 | 0x0008000000000000ull},
  };
  for (const Case64& c : cases) {
    EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.what;
  }
}

// The inline entry points hand NaNs to the full operations with the
// operands as given (sub must not pass on a sign-flipped NaN).
TEST(SoftfloatNaN, InlineEntryPointsGiveTheSameNaNs) {
  const Case64 cases[] = {
      {"quiet first", f64_add_inline, kQuiet64, kSignaling64, kQuiet64},
      {"signaling first, made quiet", f64_mul_inline, kSignaling64, kQuiet64,
       kSignaling64 | 0x0008000000000000ull},
      {"NaN second", f64_div_inline, kOne64, kQuiet64 | (1ull << 63), kQuiet64 | (1ull << 63)},
      {"sub keeps the NaN's sign", f64_sub_inline, kOne64, kQuiet64, kQuiet64},
      {"inf - inf", f64_sub_inline, kInf64, kInf64, kDefault64},
      {"0 / 0", f64_div_inline, 1ull << 63, 0, kDefault64},
  };
  for (const Case64& c : cases) {
    EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.what;
  }
  EXPECT_EQ(f32_to_f64_inline(0xFF800001u), 0xFFF8000020000000ull);
  EXPECT_EQ(f64_to_f32_inline(0xFFF8000020000000ull), 0xFFC00001u);
}

TEST(SoftfloatNaN, Binary32ResultsAndConversions) {
  EXPECT_EQ(f32_add(0x7F800000u, 0xFF800000u), 0xFFC00000u);
  EXPECT_EQ(f32_mul(0x3F800000u, 0x7F800001u), 0x7FC00001u);
  EXPECT_EQ(f32_sqrt(0xBF800000u), 0xFFC00000u);
  // The payload survives widening and narrowing.
  EXPECT_EQ(f32_to_f64(0xFF800001u), 0xFFF8000020000000ull);
  EXPECT_EQ(f64_to_f32(0xFFF8000020000000ull), 0xFFC00001u);
}

}  // namespace
