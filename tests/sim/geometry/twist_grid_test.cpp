#include "sim/geometry/twist_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "sim/geometry/fpu_view.h"
#include "sim/geometry/view.h"
#include "support/test_support.h"

namespace {

float Bits(uint32_t b) { return std::bit_cast<float>(b); }

void ExpectSameBits(const Vector3& actual, const Vector3& expected) {
  ASSERT_EQ(actual.x.ToBits(), expected.x.ToBits());
  ASSERT_EQ(actual.y.ToBits(), expected.y.ToBits());
  ASSERT_EQ(actual.z.ToBits(), expected.z.ToBits());
}

// Random bases and points of every scale: exponents over a wide range, full
// and short significands, zeros of both signs, subnormals.
float RandomFloat(std::mt19937& random) {
  const uint32_t kind = random() % 16;
  if (kind == 0) return (random() & 1) ? -0.0f : 0.0f;
  if (kind == 1) return Bits((random() & 0x807FFFFFu));  // subnormal
  const int exponent = kind < 8 ? 127 + static_cast<int>(random() % 24) - 12
                                : 127 + static_cast<int>(random() % 120) - 60;
  uint32_t fraction = random() & 0x7FFFFF;
  if (kind >= 12) fraction &= ~((1u << (random() % 23)) - 1);  // short significand
  return Bits((random() & 0x80000000u) | (static_cast<uint32_t>(exponent) << 23) | fraction);
}

TEST(TwistPrepared, GivesTheFpuBitsForRandomBasesAndPoints) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 200000; ++trial) {
    Vector3 view[3];
    for (Vector3& row : view)
      row = V(RandomFloat(random), RandomFloat(random), RandomFloat(random));
    TwistFactors factors;
    PrepareTwist(view, factors);
    const Vector3 p = V(RandomFloat(random), RandomFloat(random), RandomFloat(random));
    Vector3 actual;
    TwistPrepared(p, factors, actual);
    ExpectSameBits(actual, TwistWithDoubles(view, p));
  }
}

// Bases as the view gives them, and points of the scenery and the airplane.
TEST(TwistPrepared, GivesTheFpuBitsForViewBasesAndFlightPoints) {
  std::mt19937 random(12);
  std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
  std::uniform_real_distribution<float> small(-1.0f, 1.0f);
  for (int trial = 0; trial < 100000; ++trial) {
    Vector3 view[3];
    CalcViewVectors(V(coordinate(random), coordinate(random), small(random) * 50), view);
    TwistFactors factors;
    PrepareTwist(view, factors);
    const bool near = trial % 3 == 0;
    const Vector3 p = near ? V(small(random), small(random), small(random))
                           : V(coordinate(random), coordinate(random), coordinate(random));
    Vector3 actual, in_front;
    TwistPrepared(p, factors, actual);
    const Vector3 expected = TwistWithDoubles(view, p);
    ExpectSameBits(actual, expected);
    if (TwistInFront(p, factors, in_front)) {
      ExpectSameBits(in_front, expected);
    } else {
      ASSERT_EQ(in_front.z.ToBits(), expected.z.ToBits());
      ASSERT_LT(D(in_front.z), 0.0);
    }
  }
}

// Bases and points 31 and 32 bits wide on their grids, their other values
// the largest a binary32 significand gives, in every sign: products of a
// basis and a point value, and their differences, at their widest for
// forms narrower than the full grid's.
TEST(TwistPrepared, GivesTheFpuBitsAtTheWidestNarrowOperands) {
  const float largest = 0x1.fffffep0f;  // bits 2^-23 to 2^0
  for (int basis_width : {31, 32}) {
    for (int point_width : {31, 32}) {
      for (int signs = 0; signs < 1024; ++signs) {
        float m[9];
        for (int i = 0; i < 8; ++i) m[i] = (signs >> i) & 1 ? -largest : largest;
        m[8] = std::ldexp(1.0f, 1 - basis_width);  // sets the basis's grid
        const Vector3 view[3] = {V(m[0], m[1], m[2]), V(m[3], m[4], m[5]), V(m[6], m[7], m[8])};
        TwistFactors factors;
        PrepareTwist(view, factors);
        const Vector3 p =
            V(std::ldexp(1.0f, 1 - point_width), (signs >> 8) & 1 ? -largest : largest,
              (signs >> 9) & 1 ? -largest : largest);
        Vector3 actual;
        TwistPrepared(p, factors, actual);
        ExpectSameBits(actual, TwistWithDoubles(view, p));
      }
    }
  }
}

#if WINGSIM_SOFT_FLOAT
// The grid takes the usual flight points, and declines what it cannot hold.
TEST(TwistOnGrid, TakesFlightPointsAndDeclinesWhatDoesNotFit) {
  Vector3 view[3];
  CalcViewVectors(V(35.0f, -40.0f, -1.8f), view);
  TwistFactors factors;
  PrepareTwist(view, factors);
  ASSERT_TRUE(factors.grid.usable);
  struct Case {
    Vector3 p;
    GridTwist expected;
  } cases[] = {
      {V(100.0f, 200.0f, 0.0f), GridTwist::kDone},
      {V(12.345f, -40.5f, 3.25f), GridTwist::kDone},
      {V(-35.0f, 40.0f, 1.8f), GridTwist::kDone},                // behind, without stop_behind
      {V(0.0f, 0.0f, 0.0f), GridTwist::kDeclined},               // zeros keep their signs elsewhere
      {V(1e30f, 1e-30f, 1.0f), GridTwist::kDeclined},            // too wide
      {V(Bits(0x7F800000u), 1.0f, 1.0f), GridTwist::kDeclined},  // infinity
      {V(Bits(0x7FC00000u), 1.0f, 1.0f), GridTwist::kDeclined},  // NaN
  };
  for (const Case& c : cases) {
    Vector3 out;
    EXPECT_EQ(TwistOnGrid(c.p, factors, false, out), c.expected);
    if (c.expected == GridTwist::kDone) ExpectSameBits(out, TwistWithDoubles(view, c.p));
  }
  Vector3 out;
  EXPECT_EQ(TwistOnGrid(V(-35.0f, 40.0f, 1.8f), factors, true, out), GridTwist::kBehind);
}
#endif

}  // namespace
