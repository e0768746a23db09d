// The numerators and cofactors in 64-bit words against the plain __int128
// products: values at the widths' edges (the largest of either sign, low
// words at the split's sign bit, carries from a negative low half), where
// the sums of three products come closest to 2^63, then random ones.
#include "sim/geometry/numerator_halves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using numerator_halves::kWidestBasis;
using numerator_halves::kWidestPoint;

// Values below 2^width in magnitude: the largest of both signs, powers of
// two near the split at bit 32, low words at its sign bit.
std::vector<int64_t> EdgesBelow(int width) {
  const int64_t largest = static_cast<int64_t>((uint64_t{1} << width) - 1);
  std::vector<int64_t> values = {0, 1, -1, largest, -largest, largest - 1, -largest + 1};
  for (int64_t edge : {int64_t{0x7FFFFFFF}, int64_t{0x80000000}, int64_t{0xFFFFFFFF},
                       int64_t{0x100000000}, int64_t{0x17FFFFFFF}, int64_t{0x180000000}})
    if (edge <= largest) values.insert(values.end(), {edge, -edge});
  if (width > 32) {
    // High bits all set above a low word of 0x80000000 or 0x7FFFFFFF.
    const int64_t top = largest & ~int64_t{0xFFFFFFFF};
    values.insert(values.end(),
                  {top | 0x80000000, -(top | 0x80000000), top | 0x7FFFFFFF, -(top | 0x7FFFFFFF)});
  }
  return values;
}

// The edges and then random values of every width up to the largest.
std::vector<int64_t> ValuesBelow(int width, uint64_t seed) {
  std::vector<int64_t> values = EdgesBelow(width);
  std::mt19937_64 random(seed);
  for (int i = 0; i < 40; ++i) {
    const auto v = static_cast<int64_t>(random() >> (64 - width + random() % width));
    values.push_back(i % 2 ? -v : v);
  }
  return values;
}

TEST(NumeratorHalves, SplitRebuildsEveryCofactorWithHalvesInRange) {
  for (int64_t c : ValuesBelow(63, 1)) {
    const numerator_halves::CofactorHalves h = numerator_halves::SplitCofactor(c);
    EXPECT_EQ(static_cast<GridInt>(h.high) * (GridInt{1} << 32) + h.low, static_cast<GridInt>(c))
        << c;
    EXPECT_GE(h.low, -(int64_t{1} << 31)) << c;
    EXPECT_LT(h.low, int64_t{1} << 31) << c;
    EXPECT_LE(h.high, int64_t{1} << 31) << c;
    EXPECT_GE(h.high, -(int64_t{1} << 31)) << c;
  }
}

// Every combination of three edge cofactors and three edge coordinates,
// signs included, so that the six products line up at their largest.
TEST(NumeratorHalves, NumeratorIsThePlainSumOfProducts) {
  const std::vector<int64_t> cofactors = ValuesBelow(63, 2), edges = EdgesBelow(63);
  const std::vector<int64_t> points = ValuesBelow(kWidestPoint, 3);
  std::mt19937_64 random(4);
  for (int64_t first : cofactors) {
    for (int64_t second : edges) {
      for (int64_t third : edges) {
        const int64_t row[3] = {first, second, third};
        int64_t high[3], low[3];
        for (int n = 0; n < 3; ++n) {
          const numerator_halves::CofactorHalves h = numerator_halves::SplitCofactor(row[n]);
          high[n] = h.high;
          low[n] = h.low;
        }
        for (int trial = 0; trial < 60; ++trial) {
          const GridWide p[3] = {{points[random() % points.size()]},
                                 {points[trial < 7 ? trial : random() % points.size()]},
                                 {points[random() % points.size()]}};
          GridInt expected = 0;
          for (int n = 0; n < 3; ++n) expected += static_cast<GridInt>(row[n]) * p[n].v;
          ASSERT_EQ(numerator_halves::NumeratorFromHalves(high, low, p), expected)
              << row[0] << " " << row[1] << " " << row[2] << " . " << p[0].v << " " << p[1].v << " "
              << p[2].v;
        }
      }
    }
  }
}

// The worst case outright: every low half at -2^31 or every high half at
// 2^31, times the largest coordinates of the sign that adds them up.
TEST(NumeratorHalves, NumeratorHoldsAtTheLargestSums) {
  const int64_t largest_point = (int64_t{1} << kWidestPoint) - 1;
  // High half 2^31 with low half -1, and with low half -2^31.
  const int64_t largest_cofactor = INT64_MAX;
  const int64_t low_at_its_sign_bit = (int64_t{0x7FFFFFFF} << 32) | 0x80000000;
  for (int64_t c : {largest_cofactor, -largest_cofactor, low_at_its_sign_bit, -low_at_its_sign_bit})
    for (int64_t q : {largest_point, -largest_point}) {
      const numerator_halves::CofactorHalves h = numerator_halves::SplitCofactor(c);
      const int64_t high[3] = {h.high, h.high, h.high}, low[3] = {h.low, h.low, h.low};
      const GridWide p[3] = {{q}, {q}, {q}};
      EXPECT_EQ(numerator_halves::NumeratorFromHalves(high, low, p),
                3 * static_cast<GridInt>(c) * q)
          << c << " " << q;
    }
}

TEST(NumeratorHalves, NarrowCrossIsThePlainDifference) {
  const std::vector<int64_t> basis = ValuesBelow(kWidestBasis, 5);
  for (int64_t a : basis)
    for (int64_t b : basis)
      for (int64_t c : EdgesBelow(kWidestBasis))
        for (int64_t d : basis)
          ASSERT_EQ(numerator_halves::NarrowCross(a, b, c, d),
                    static_cast<GridInt>(a) * b - static_cast<GridInt>(c) * d)
              << a << " " << b << " " << c << " " << d;
}

}  // namespace
