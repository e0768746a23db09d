#include "sim/geometry/view_estimate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "sim/geometry/view.h"
#include "support/test_support.h"

namespace {

// The same bits, or NaNs both: the FPU's NaN of a product depends on the
// order of the operands, which the compiler may swap.
void ExpectSame(F32 actual, F32 expected, int row) {
  if (std::isnan(D(expected)) && std::isnan(D(actual))) return;
  ASSERT_EQ(actual.ToBits(), expected.ToBits()) << "row " << row;
}

void ExpectSameRows(const Vector3 (&actual)[3], const Vector3 (&expected)[3]) {
  for (int row = 0; row < 3; ++row) {
    ExpectSame(actual[row].x, expected[row].x, row);
    ExpectSame(actual[row].y, expected[row].y, row);
    ExpectSame(actual[row].z, expected[row].z, row);
  }
}

// CalcViewVectors, and the estimate wherever it answers (in both backends),
// against the trigonometric path.
void ExpectSameView(const Vector3& target) {
  Vector3 expected[3], actual[3];
  ViewVectorsByTrig(target, expected);
  CalcViewVectors(target, actual);
  ExpectSameRows(actual, expected);
  if (D(target.x) != 0 && ViewVectorsByEstimate(target, actual)) ExpectSameRows(actual, expected);
}

Vector3 FromBits(uint32_t x, uint32_t y, uint32_t z) {
  return Vector3{F32::FromBits(x), F32::FromBits(y), F32::FromBits(z)};
}

// Targets that the estimate must decline or get right at the edges: zeros
// of both signs on each axis, the vertical axis, binary32 subnormals and
// extremes, infinities and NaNs, each quadrant of the heading and both
// signs of the elevation.
TEST(ViewVectorsByEstimate, GivesTheTrigonometricBitsAtTheEdges) {
  constexpr uint32_t kMinusZero = 0x80000000u, kSubnormal = 0x00000001u, kMax = 0x7F7FFFFFu;
  constexpr uint32_t kInfinity = 0x7F800000u, kNaN = 0x7FC00001u, kOne = 0x3F800000u;
  const uint32_t values[] = {0,
                             kMinusZero,
                             kSubnormal,
                             kSubnormal | kMinusZero,
                             0x00800000,
                             kMax,
                             kMax | kMinusZero,
                             kInfinity,
                             kNaN,
                             kOne,
                             kOne | kMinusZero,
                             0x40600000u,
                             0xC0800000,
                             0xBFE66666,
                             0x358637BDu /* 1e-6 */,
                             0x4B800001u};
  for (const uint32_t x : values) {
    for (const uint32_t y : values) {
      for (const uint32_t z : values) ExpectSameView(FromBits(x, y, z));
    }
  }
}

// Targets where a flight puts the airplane, and targets of any magnitude.
TEST(ViewVectorsByEstimate, GivesTheTrigonometricBitsForRandomTargets) {
  std::mt19937 random(26);
  std::uniform_real_distribution<float> across(-300.0f, 300.0f), height(-60.0f, 2.0f);
  std::uniform_int_distribution<uint32_t> any_bits;
  int estimated = 0;
  constexpr int kTrials = 200000;
  for (int trial = 0; trial < kTrials; ++trial) {
    const Vector3 target = V(across(random), across(random), height(random));
    Vector3 view[3];
    estimated += ViewVectorsByEstimate(target, view);
    ExpectSameView(target);
    ExpectSameView(FromBits(any_bits(random), any_bits(random), any_bits(random)));
    if (HasFatalFailure()) return;
  }
  // The estimate is the common path, not a rarity the comparison skips.
  EXPECT_GT(estimated, kTrials * 99 / 100);
}

// Near a binary32 halfway point the estimate must step aside: targets whose
// heading's cosine lies within 2^-40 of one, found with the FPU's own
// trigonometry along a run of consecutive x.
TEST(ViewVectorsByEstimate, GivesTheTrigonometricBitsNearHalfwayPoints) {
  int near_halfway = 0;
  for (float tx = 37.0f; near_halfway < 40; tx = std::nextafter(tx, 100.0f)) {
    const float ty = -23.5f;
    const double cos_h = std::cos(std::atan(-double{tx} / ty) + 3.1415926);
    const double ulp32 = std::ldexp(1.0, std::ilogb(cos_h) - 23);
    const double offset = std::fmod(std::fabs(cos_h), ulp32) - ulp32 / 2;
    if (std::fabs(offset) > 0x1p-40) continue;
    ++near_halfway;
    ExpectSameView(V(tx, ty, -1.8f));
  }
}

double Halfway(double base, int ulps) {
  // base + half a binary32 step, then ulps binary64 steps away from it.
  const double halfway = base + std::ldexp(1.0, std::ilogb(base) - 24);
  return std::bit_cast<double>(std::bit_cast<uint64_t>(halfway) + static_cast<int64_t>(ulps));
}

// The margin at the two ends of the magnitudes it accepts: 2^7 binary64
// steps at 0.5 (2^-46), 2^23 at 2^-17; nothing below 2^-17 or from 2^6.
TEST(NarrowsAlikeNearby, KeepsTwoToTheMinus46FromEveryHalfwayPoint) {
  struct Case {
    double v;
    bool alike;
  } cases[] = {
      {Halfway(0.5, 0), false},
      {Halfway(0.5, 128), false},
      {Halfway(0.5, -128), false},
      {Halfway(0.5, 129), true},
      {Halfway(0.5, -129), true},
      {-Halfway(0.75, 129), true},
      {-Halfway(0.75, 128), false},
      {Halfway(0x1p-17, (1 << 23) + 1), true},
      {Halfway(0x1p-17, 1 << 23), false},
      {std::nextafter(0x1p-17, 0.0), false},
      {0x1p-17, true},
      {0.5, true},
      {63.0, true},
      {64.0, false},
      {0.0, false},
      {-0.0, false},
      {std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(NarrowsAlikeNearby(Of(c.v)), c.alike) << c.v;
}

TEST(NarrowsAlikeNearby, MeansWhatItSaysForRandomValues) {
  std::mt19937_64 random(46);
  std::uniform_int_distribution<int> exponent(-17, 5);
  std::uniform_int_distribution<int> near(-(1 << 24), 1 << 24);
  for (int trial = 0; trial < 200000; ++trial) {
    const double base = std::ldexp(1.0 + (random() >> 12) * 0x1p-52, exponent(random));
    const double v = Halfway(base, near(random) >> (exponent(random) + 17));
    if (!NarrowsAlikeNearby(Of(v))) continue;
    const float narrowed = static_cast<float>(v);
    ASSERT_EQ(static_cast<float>(v - 0x1p-46), narrowed) << v;
    ASSERT_EQ(static_cast<float>(v + 0x1p-46), narrowed) << v;
  }
}

}  // namespace
