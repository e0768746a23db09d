#include "sim/flight/place_on_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "support/test_support.h"

#if WINGSIM_SOFT_FLOAT

namespace {

// The binary64 chain the airplane's placement rounds: the three axis terms
// and the position, added in that order, rounded to binary32 once.
float PlacedWithDoubles(const Vector3& body, const Vector3& right, const Vector3& forward,
                        const Vector3& up, const Vector3& at, int component) {
  const auto pick = [component](const Vector3& v) {
    return static_cast<double>(D(component == 0 ? v.x : component == 1 ? v.y : v.z));
  };
  const double sum =
      static_cast<double>(D(body.x)) * pick(right) + static_cast<double>(D(body.y)) * pick(forward);
  return static_cast<float>(sum + static_cast<double>(D(body.z)) * pick(up) + pick(at));
}

// A binary32 of either sign with its exponent in [low, high] (biased), a
// full or a short significand, now and then a zero.
float RandomFloat(std::mt19937& random, int low, int high) {
  const uint32_t kind = random() % 16;
  if (kind == 0) return (random() & 1) ? -0.0f : 0.0f;
  auto fraction = static_cast<uint32_t>(random() & 0x7FFFFF);
  if (kind >= 12) fraction &= ~((1u << (random() % 23)) - 1);
  const auto exponent = static_cast<uint32_t>(low + static_cast<int>(random() % (high - low + 1)));
  return std::bit_cast<float>(static_cast<uint32_t>(random() & 0x80000000u) | (exponent << 23) |
                              fraction);
}

Vector3 RandomVector(std::mt19937& random, int low, int high) {
  return V(RandomFloat(random, low, high), RandomFloat(random, low, high),
           RandomFloat(random, low, high));
}

// Body points, axes and positions whose widths on the grid straddle every
// limit of the placement: products that fit one word or two, positions
// finer or coarser than the products, sums that overflow a word, widths
// past what the grid holds.  Every coordinate taken must be the chain's.
TEST(PlaceOnGrid, GivesTheChainsBitsWhereverItTakesACoordinate) {
  struct Ranges {
    int body_low, body_high, axes_low, axes_high, at_low, at_high;
  } ranges[] = {
      {123, 135, 107, 127, 97, 139},   // the usual spreads, and wider ones
      {127, 131, 115, 127, 130, 150},  // far out: positions wider than a word
      {120, 140, 90, 127, 60, 160},    // past the grid
  };
  std::mt19937 random(31);
  int taken = 0, trials = 0;
  for (const Ranges& r : ranges) {
    for (int trial = 0; trial < 100000; ++trial, ++trials) {
      const Vector3 body = RandomVector(random, r.body_low, r.body_high);
      const Vector3 right = RandomVector(random, r.axes_low, r.axes_high);
      const Vector3 forward = RandomVector(random, r.axes_low, r.axes_high);
      const Vector3 up = RandomVector(random, r.axes_low, r.axes_high);
      const Vector3 at = RandomVector(random, r.at_low, r.at_high);
      PlacementGrid grid;
      PreparePlacementGrid(right, forward, up, at, grid);
      const BodyOnGrid on_grid = PrepareBody(body);
      for (int component = 0; component < 3; ++component) {
        F32 out;
        if (!PlaceOnGrid(on_grid, grid, component, out)) continue;
        ++taken;
        ASSERT_EQ(out.ToBits(), std::bit_cast<uint32_t>(
                                    PlacedWithDoubles(body, right, forward, up, at, component)))
            << "trial " << trial << " component " << component;
      }
    }
  }
  EXPECT_GT(taken, trials);  // most coordinates are taken on the grid
}

// Products just below 2^62, two of them, and a third far smaller: the
// widths (24 and 38 bits) allow 3 * 2^62, and the sum, of either sign,
// passes 2^63 in fact.
TEST(PlaceOnGrid, SumsProductsPastOneWord) {
  const float all_ones = std::bit_cast<float>(0x4B7FFFFFu);      // 2^24 - 1
  const float all_ones_low = std::bit_cast<float>(0x447FFFFFu);  // (2^24 - 1) * 2^-14
  for (const float sign : {1.0f, -1.0f}) {
    const Vector3 body = V(sign * all_ones, sign * all_ones, sign * all_ones);
    const Vector3 axis = V(all_ones, all_ones, all_ones);
    const Vector3 up = V(all_ones_low, all_ones_low, all_ones_low);
    const Vector3 at = V(1.0f, -1.0f, 0.0f);
    PlacementGrid grid;
    PreparePlacementGrid(axis, axis, up, at, grid);
    const BodyOnGrid on_grid = PrepareBody(body);
    for (int component = 0; component < 3; ++component) {
      F32 out;
      ASSERT_TRUE(PlaceOnGrid(on_grid, grid, component, out));
      EXPECT_EQ(out.ToBits(),
                std::bit_cast<uint32_t>(PlacedWithDoubles(body, axis, axis, up, at, component)));
    }
  }
}

}  // namespace

#endif
