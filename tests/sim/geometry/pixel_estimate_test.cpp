#include "sim/geometry/pixel_estimate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/constants.h"
#include "sim/geometry/fpu_view.h"
#include "sim/geometry/view.h"
#include "support/test_support.h"

namespace {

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

// Whole flights' points: views as CalcViewVectors aims them, the scenery's
// whole-numbered points on the ground, the airplane's anywhere near, zooms
// of every size.  Each pixel as the FPU's twist and projection give it.
TEST(ProjectPrepared, GivesTheFpuPixelForViewsAndFlightPoints) {
  std::mt19937 random(21);
  std::uniform_real_distribution<float> far(-300.0f, 300.0f), near(-3.0f, 3.0f);
  for (int trial = 0; trial < 200000; ++trial) {
    Vector3 view[3];
    CalcViewVectors(V(far(random), far(random), near(random) * 10), view);
    TwistFactors factors;
    PrepareTwist(view, factors);
    const double zoom = trial % 4 == 0 ? RandomZoom(random) : 256.0;
    const uint32_t kind = random() % 3;
    const Vector3 p = kind == 0   ? V(std::round(far(random)), std::round(far(random)), -2.0f)
                      : kind == 1 ? V(near(random), near(random), near(random))
                                  : V(far(random), far(random), near(random) * 20);
    const Vector3 q = TwistWithDoubles(view, p);
    const ScreenPoint expected = PixelWithDoubles(q, zoom);
    const F64Divisor prepared(Of(zoom));
    ScreenPoint actual{0, 0}, in_front{0, 0};
    ProjectPrepared(p, factors, prepared, actual);
    ASSERT_EQ(actual.x, expected.x) << trial;
    ASSERT_EQ(actual.y, expected.y) << trial;
    const bool behind = D(q.z) < 0.0;
    ASSERT_EQ(ProjectInFront(p, factors, prepared, in_front), !behind) << trial;
    if (!behind) {
      ASSERT_EQ(in_front.x, expected.x) << trial;
      ASSERT_EQ(in_front.y, expected.y) << trial;
    }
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
