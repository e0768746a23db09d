/*
 * Checks lengths, root comparison, cross products and angles against hand-worked values or the
 * host's own double arithmetic. V and Of carry plain numbers into the program's types and D brings
 * results back, so expectations stay in doubles. Comparisons are exact, except for angles just off
 * an axis, which get bounds.
 */
#include "sim/geometry/vector_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "support/test_support.h"

namespace {

TEST(VectorLength, OfKnownVectors) {
  EXPECT_EQ(D(VectorLength(V(3, 4, 0))), 5.0);
  EXPECT_EQ(D(VectorLength(V(0, 0, 0))), 0.0);
  EXPECT_EQ(D(VectorLength(V(-1, -2, -2))), 3.0);
  EXPECT_EQ(D(SquareSum(V(-1, -2, -2))), 9.0);
}

// RootLess must answer as the rounded roots compare, most of all where the
// sums are a few steps apart and the roots may round to one value.
TEST(RootLess, ComparesAsTheRoundedRootsDo) {
  std::mt19937_64 random(17);
  const double inf = std::numeric_limits<double>::infinity();
  const double specials[] = {
      0.0,  -0.0, 4.9e-324, 2.2250738585072014e-308, inf, std::numeric_limits<double>::quiet_NaN(),
      -1.0, 1.0};
  for (double a : specials) {
    // The roots of -1.0 and NaN are NaN, so a pair holding either must answer false; 0.0 and -0.0
    // are not less than each other.
    for (double b : specials) EXPECT_EQ(RootLess(Of(a), Of(b)), std::sqrt(a) < std::sqrt(b));
  }
  for (int trial = 0; trial < 200000; ++trial) {
    const double a = std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52,
                                static_cast<int>(random() % 200) - 100);
    // Within 40 steps, either way, or anywhere near.
    const int64_t steps = static_cast<int64_t>(random() % 81) - 40;
    // Positive doubles order as their bit patterns do, so adding 1 gives the next double up. A
    // root halves the relative gap, so neighbouring sums can share one rounded root, and RootLess
    // must then say false in both orders.
    const double b = trial % 2 ? std::bit_cast<double>(std::bit_cast<int64_t>(a) + steps)
                               : a * (0.5 + static_cast<double>(random() % 1000) / 1000);
    ASSERT_EQ(RootLess(Of(a), Of(b)), std::sqrt(a) < std::sqrt(b)) << a << " " << b;
    ASSERT_EQ(RootLess(Of(b), Of(a)), std::sqrt(b) < std::sqrt(a)) << b << " " << a;
  }
}

// Lengths multiply instead of being scaled to 1: 2 along x and 3 along y give 6 along z. Parallel
// inputs give zero.
TEST(NormalVector, IsTheRightHandedCrossProductUnnormalised) {
  struct Case {
    Vector3 a, b, expected;
  } cases[] = {
      {V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)},
      {V(0, 1, 0), V(1, 0, 0), V(0, 0, -1)},
      {V(2, 0, 0), V(0, 3, 0), V(0, 0, 6)},
      {V(1, 2, 3), V(2, 4, 6), V(0, 0, 0)},
  };
  for (const Case& c : cases) {
    Vector3 out;
    NormalVector(c.a, c.b, out);
    EXPECT_EQ(D(out.x), D(c.expected.x));
    EXPECT_EQ(D(out.y), D(c.expected.y));
    EXPECT_EQ(D(out.z), D(c.expected.z));
  }
}

TEST(Angle, UsesTheCutOffConstantsOnAndBetweenTheAxes) {
  const double q = std::atan(1.0);
  struct Case {
    double x, y, expected;
  } cases[] = {
      {1, 0, 0.0},
      {1, 1, q},
      {0, 1, 1.5707963},
      {0, 5, 1.5707963},
      {0, 0, 1.5707963},
      {-0.0, 1, 1.5707963},
      {-1, 1, 3.1415926 - q},
      {-1, 0, 3.1415926},
      {-1, -1, 3.1415926 + q},
      {0, -1, 4.7123889},
      {-0.0, -1, 4.7123889},
      {1, -1, 6.2831852 - q},
      // The test on t is numeric: -0.0 is not below zero.
      {1, -0.0, -0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D(Angle(Of(c.x), Of(c.y))), c.expected) << c.x << ", " << c.y;
  }
}

TEST(Angle, NextToAnAxisItMayCrossTheCutOffValue) {
  // The cut-off lies just below pi/2, so atan(1e9), about 1.570796326, already exceeds 1.5707963.
  EXPECT_GT(D(Angle(Of(1e-9), Of(1))), 1.5707963);
  const double below_two_pi = D(Angle(Of(1), Of(-1e-9)));
  EXPECT_LT(below_two_pi, 6.2831852);
  EXPECT_GT(below_two_pi, 6.28318);
}

}  // namespace
