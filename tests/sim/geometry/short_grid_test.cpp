// The twist's short grid operations against numeric/fixed_grid.h's: at the
// widths' edges, where a difference of two products and its rounding come
// closest to 2^63 and a cofactor's product is widest, then at random.
#include "sim/geometry/short_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using short_grid::kWidestFactor;
using short_grid::kWidestOperand;
using short_grid::ShortExact;
using short_grid::ShortWide;

// The largest values below 2^width of both signs, a few at the 32-bit
// halves' edges, then random ones of every width.
std::vector<int64_t> ValuesBelow(int width, uint64_t seed) {
  const auto largest = static_cast<int64_t>((uint64_t{1} << width) - 1);
  std::vector<int64_t> values = {0, 1, -1, largest, -largest, largest - 1, -(largest - 1)};
  for (int64_t edge : {int64_t{0x7FFFFFFF}, int64_t{0xFFFFFFFF}, int64_t{0x80000000}})
    if (edge <= largest) values.insert(values.end(), {edge, -edge});
  std::mt19937_64 random(seed);
  for (int i = 0; i < 30; ++i) {
    const auto v = static_cast<int64_t>(random() >> (64 - width + random() % width));
    values.push_back(i % 2 ? -v : v);
  }
  return values;
}

// Basis value times point value, less another such product, rounded.
TEST(ShortGrid, DifferencesOfProductsAreTheGridOnes) {
  const std::vector<int64_t> operands = ValuesBelow(kWidestOperand, 1);
  for (int64_t a : operands)
    for (int64_t b : operands)
      for (int64_t c : {operands[3], operands[4], operands[7]})
        for (int64_t d : operands) {
          const GridValue expected = GridWide{a} * GridWide{b} - GridWide{c} * GridWide{d};
          ASSERT_EQ((ShortWide{a} * ShortWide{b}).v, (GridWide{a} * GridWide{b}).v)
              << a << " " << b;
          ASSERT_EQ((ShortWide{a} * ShortWide{b} - ShortWide{c} * ShortWide{d}).v, expected.v)
              << a << " " << b << " " << c << " " << d;
        }
}

// A rounded difference or a cofactor times a basis or point value: the
// widest cofactors, and the widest rounded differences of products.
TEST(ShortGrid, ProductsByAShortValueAreTheGridOnes) {
  const std::vector<int64_t> operands = ValuesBelow(kWidestOperand, 2);
  std::vector<int64_t> factors = ValuesBelow(kWidestFactor, 3);
  const int64_t largest = operands[3];
  for (int64_t sign : {1, -1})
    factors.push_back(static_cast<int64_t>(
        (GridWide{largest} * GridWide{largest} - GridWide{-largest} * GridWide{largest}).v * sign));
  for (int64_t f : factors) {
    const GridValue rounded{RoundTo53Bits(f)};
    // A binary64 cofactor below 2^63: the largest ones round up to 2^63.
    if (rounded.v >= GridInt{INT64_MAX} || rounded.v < -GridInt{INT64_MAX}) continue;
    for (int64_t b : operands)
      ASSERT_EQ((rounded * ShortWide{b}).v, (rounded * GridWide{b}).v)
          << static_cast<int64_t>(rounded.v) << " " << b;
  }
}

}  // namespace
