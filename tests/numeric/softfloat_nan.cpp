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

enum class Op { kAdd, kSub, kMul, kDiv };

// Each operation as the full library gives it and as the inline entry
// point does: the inline ones hand NaNs to the full operations with the
// operands as given (sub must not pass on a sign-flipped NaN).
struct Implementation {
  const char* name;
  uint64_t (*add)(uint64_t, uint64_t);
  uint64_t (*sub)(uint64_t, uint64_t);
  uint64_t (*mul)(uint64_t, uint64_t);
  uint64_t (*div)(uint64_t, uint64_t);
  uint64_t Apply(Op op, uint64_t a, uint64_t b) const {
    switch (op) {
      case Op::kAdd:
        return add(a, b);
      case Op::kSub:
        return sub(a, b);
      case Op::kMul:
        return mul(a, b);
      case Op::kDiv:
        return div(a, b);
    }
    return 0;
  }
};

constexpr Implementation kImplementations[] = {
    {"full", f64_add, f64_sub, f64_mul, f64_div},
    {"inline", f64_add_inline, f64_sub_inline, f64_mul_inline, f64_div_inline},
};

TEST(SoftfloatNaN, Binary64ResultsFromEveryEntryPoint) {
  const struct {
    const char* what;
    Op op;
    uint64_t a, b, expected;
  } cases[] = {
      {"quiet first", Op::kAdd, kQuiet64, kSignaling64, kQuiet64},
      {"signaling first, made quiet", Op::kMul, kSignaling64, kQuiet64,
       kSignaling64 | 0x0008000000000000ull},
      {"NaN second", Op::kDiv, kOne64, kQuiet64 | (1ull << 63), kQuiet64 | (1ull << 63)},
      {"sub keeps the NaN's sign", Op::kSub, kOne64, kQuiet64, kQuiet64},
      {"inf - inf", Op::kSub, kInf64, kInf64, kDefault64},
      {"inf + -inf", Op::kAdd, kInf64, kInf64 | (1ull << 63), kDefault64},
      {"0 * inf", Op::kMul, 0, kInf64, kDefault64},
      {"0 / 0", Op::kDiv, 1ull << 63, 0, kDefault64},
      {"inf / inf", Op::kDiv, kInf64, kInf64, kDefault64},
  };
  for (const Implementation& implementation : kImplementations) {
    for (const auto& c : cases) {
      EXPECT_EQ(implementation.Apply(c.op, c.a, c.b), c.expected)
          << c.what << " (" << implementation.name << ")";
    }
  }
}

TEST(SoftfloatNaN, SquareRootAndConversions) {
  EXPECT_EQ(f64_sqrt(kOne64 | (1ull << 63)), kDefault64);
  EXPECT_EQ(f64_sqrt(kSignaling64), kSignaling64 | 0x0008000000000000ull);
  // The payload survives widening and narrowing, inline or not.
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
