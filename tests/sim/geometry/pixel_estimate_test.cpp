#include "sim/geometry/pixel_estimate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/constants.h"
#include "sim/geometry/view.h"
#include "support/test_support.h"

namespace {

int16_t TruncateSaturating(double v) {
  if (std::isnan(v)) return INT16_MIN;
  const double t = std::trunc(v);
  if (t >= 32767.0) return INT16_MAX;
  if (t <= -32768.0) return INT16_MIN;
  return static_cast<int16_t>(t);
}

// ProjectToPixel's chain in the FPU's doubles, the same operations in the
// same order.
ScreenPoint PixelWithDoubles(const Vector3& q, double zoom) {
  const double depth = D(q.z) / zoom;
  return ScreenPoint{TruncateSaturating(D(q.x) / depth + D(kCentreColumn)),
                     TruncateSaturating(D(q.y) / depth * D(kRowFactor) + D(kCentreRow))};
}

float Bits(uint32_t b) { return std::bit_cast<float>(b); }

// Coordinates of every kind: mostly on or near the screen, some far out,
// some with short significands, zeros, subnormals and infinities.
float RandomCoordinate(std::mt19937& random) {
  const uint32_t kind = random() % 32;
  if (kind == 0) return (random() & 1) ? -0.0f : 0.0f;
  if (kind == 1) return Bits(random() & 0x807FFFFFu);  // subnormal
  if (kind == 2) return Bits((random() & 0x80000000u) | 0x7F800000u);
  const int exponent = kind < 20 ? 127 + static_cast<int>(random() % 16) - 8
                                 : 127 + static_cast<int>(random() % 200) - 100;
  uint32_t fraction = random() & 0x7FFFFF;
  if (kind >= 26) fraction &= ~((1u << (random() % 23)) - 1);  // short significand
  return Bits((random() & 0x80000000u) | (static_cast<uint32_t>(exponent) << 23) | fraction);
}

double RandomZoom(std::mt19937& random) {
  if (random() % 8 == 0) return std::ldexp(1.0, static_cast<int>(random() % 8) + 6);
  return std::ldexp(1.0 + (random() % 1000000) / 1e6, static_cast<int>(random() % 12));
}

void ExpectPixel(const Vector3& q, double zoom) {
  ScreenPoint actual;
  ProjectToPixel(q, F64Divisor(Of(zoom)), actual);
  const ScreenPoint expected = PixelWithDoubles(q, zoom);
  ASSERT_EQ(actual.x, expected.x) << D(q.x) << " " << D(q.z) << " zoom " << zoom;
  ASSERT_EQ(actual.y, expected.y) << D(q.y) << " " << D(q.z) << " zoom " << zoom;
}

TEST(ProjectToPixel, GivesTheFpuPixelForRandomPoints) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 300000; ++trial) {
    const Vector3 q =
        V(RandomCoordinate(random), RandomCoordinate(random), RandomCoordinate(random));
    ExpectPixel(q, RandomZoom(random));
  }
}

// Points whose exact pixel is a whole number, or a few ulps of a coordinate
// away from one: where a shortcut would truncate the wrong way.
TEST(ProjectToPixel, GivesTheFpuPixelNextToWholePixels) {
  std::mt19937 random(9);
  for (int trial = 0; trial < 100000; ++trial) {
    const double zoom = std::ldexp(1.0, static_cast<int>(random() % 10) + 2);
    const float depth =
        std::ldexp(1.0f + (random() % 64) / 64.0f, static_cast<int>(random() % 8) - 4);
    // coordinate * zoom / depth is a whole number of pixels, up to a few
    // thousand either side of the centre.
    const int pixels = static_cast<int>(random() % 8000) - 4000;
    float x = static_cast<float>(pixels * static_cast<double>(depth) / zoom);
    float y = static_cast<float>(pixels * static_cast<double>(depth) / zoom);
    for (int step = static_cast<int>(random() % 5) - 2; step != 0; step += step > 0 ? -1 : 1) {
      x = std::nextafter(x, step > 0 ? INFINITY : -INFINITY);
      y = std::nextafter(y, step > 0 ? -INFINITY : INFINITY);
    }
    ExpectPixel(V(x, y, depth), zoom);
    ExpectPixel(V(-x, y, -depth), zoom);
  }
}

#if WINGSIM_SOFT_FLOAT
// The estimate must stand back where the chain's roundings could decide,
// and take the ordinary points of a frame.
TEST(PixelByEstimate, TakesOrdinaryPointsAndLeavesWholePixelsToTheChain) {
  const F64Divisor zoom(Of(256.0));
  ScreenPoint s;
  EXPECT_FALSE(PixelByEstimate(V(0, 1, 1), zoom, s));        // x = 0
  EXPECT_FALSE(PixelByEstimate(V(1, 0.5f, 2), zoom, s));     // 448, 63.33: a whole column
  EXPECT_FALSE(PixelByEstimate(V(0.3f, 0.2f, 0), zoom, s));  // zero depth
  EXPECT_FALSE(PixelByEstimate(V(300, 0.2f, 1), zoom, s));   // 2^14 pixels out and more
  EXPECT_FALSE(PixelByEstimate(V(0.3f, 0.2f, 1), F64Divisor(), s));
  ASSERT_TRUE(PixelByEstimate(V(0.3f, 0.2f, 1.7f), zoom, s));
  EXPECT_EQ(s.x, 365);  // 320 + 45.18
  EXPECT_EQ(s.y, 88);   // 110 - 21.96

  std::mt19937 random(3);
  std::uniform_real_distribution<float> across(-20.0f, 20.0f), depth(1.0f, 100.0f);
  int taken = 0;
  for (int trial = 0; trial < 1000; ++trial)
    taken += PixelByEstimate(V(across(random), across(random), depth(random)), zoom, s);
  EXPECT_GT(taken, 990);
}
#endif

}  // namespace
