#include "sim/geometry/exact_numerators.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "sim/geometry/fpu_view.h"
#include "sim/geometry/twist_grid.h"
#include "sim/geometry/view.h"
#include "support/test_support.h"

namespace {

float Bits(uint32_t b) { return std::bit_cast<float>(b); }
F32 Component(const Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }

// Values of every scale: exponents over a wide range, full and short
// significands, zeros of both signs, now and then a subnormal.
float RandomFloat(std::mt19937& random) {
  const uint32_t kind = random() % 32;
  if (kind == 0) return (random() & 1) ? -0.0f : 0.0f;
  if (kind == 1) return Bits(random() & 0x807FFFFFu);
  const int exponent = kind < 20 ? 127 + static_cast<int>(random() % 24) - 12
                                 : 127 + static_cast<int>(random() % 80) - 40;
  uint32_t fraction = random() & 0x7FFFFF;
  if (kind >= 26) fraction &= ~((1u << (random() % 23)) - 1);
  return Bits((random() & 0x80000000u) | (static_cast<uint32_t>(exponent) << 23) | fraction);
}

// r right + u up + f forward, rounded to binary32.
Vector3 Along(const Vector3 view[3], double r, double u, double f) {
  float world[3];
  for (int c = 0; c < 3; ++c)
    world[c] = static_cast<float>(r * D(Component(view[0], c)) + u * D(Component(view[1], c)) +
                                  f * D(Component(view[2], c)));
  return V(world[0], world[1], world[2]);
}

// The pixel and the in-front answer of p as the FPU's twist and projection
// give them.
void ExpectFpuPixel(const Vector3 view[3], const Vector3& p, double zoom) {
  TwistFactors factors;
  PrepareTwist(view, factors);
  const Vector3 q = TwistWithDoubles(view, p);
  const ScreenPoint expected = PixelWithDoubles(q, zoom);
  const F64Divisor prepared(Of(zoom));
  ScreenPoint actual{0, 0}, in_front{0, 0};
  ProjectPrepared(p, factors, prepared, actual);
  ASSERT_EQ(actual.x, expected.x) << D(p.x) << " " << D(p.y) << " " << D(p.z) << " zoom " << zoom;
  ASSERT_EQ(actual.y, expected.y) << D(p.x) << " " << D(p.y) << " " << D(p.z) << " zoom " << zoom;
  const bool behind = D(q.z) < 0.0;
  ASSERT_EQ(ProjectInFront(p, factors, prepared, in_front), !behind);
  if (behind) return;
  ASSERT_EQ(in_front.x, expected.x);
  ASSERT_EQ(in_front.y, expected.y);
}

// A zoom that puts the FPU's pixel of p up to 2000 pixels from the centre,
// whatever the sizes of its view coordinates: so that a point near the eye
// plane, or a basis near singular, still lands on or near the screen.
double ZoomOntoTheScreen(const Vector3 view[3], const Vector3& p, std::mt19937& random) {
  const Vector3 q = TwistWithDoubles(view, p);
  const double across = std::fmax(std::fabs(D(q.x)), std::fabs(D(q.y)));
  const double zoom = std::fabs(D(q.z)) / across * (1.0 + random() % 2000);
  return std::isfinite(zoom) && zoom > 0x1p-700 && zoom < 0x1p700 ? zoom : 256.0;
}

// Random bases and points of every scale: bases near singular, points near
// the eye plane, numerators far below the bound on the rounded sums' errors,
// where only the rounded sums may decide.
TEST(ProjectPrepared, GivesTheFpuPixelForRandomBasesAndPointsOfEveryScale) {
  std::mt19937 random(31);
  for (int trial = 0; trial < 400000; ++trial) {
    Vector3 view[3];
    for (Vector3& row : view)
      row = V(RandomFloat(random), RandomFloat(random), RandomFloat(random));
    const Vector3 p = V(RandomFloat(random), RandomFloat(random), RandomFloat(random));
    ExpectFpuPixel(view, p, ZoomOntoTheScreen(view, p, random));
  }
}

// Flight views and points next to the eye plane: a and b along right and
// up, a depth down to 2^-40 of that, rounded to binary32, which leaves
// depths of every size down to a few ulps of the rounded sums' errors.
TEST(ProjectPrepared, GivesTheFpuPixelNextToTheEyePlane) {
  std::mt19937 random(33);
  std::uniform_real_distribution<float> far(-300.0f, 300.0f), near(-3.0f, 3.0f);
  for (int trial = 0; trial < 400000; ++trial) {
    Vector3 view[3];
    CalcViewVectors(V(far(random), far(random), near(random) * 10), view);
    const double a = far(random), b = far(random);
    const double depth = far(random) * std::ldexp(1.0, -static_cast<int>(random() % 40));
    const Vector3 p = Along(view, a, b, depth);
    ExpectFpuPixel(view, p, ZoomOntoTheScreen(view, p, random));
  }
}

// Flight views and points placed by their view coordinates, at depths of
// many sizes, where the pixel is a whole number or a few ulps of a
// coordinate away from one.
TEST(ProjectPrepared, GivesTheFpuPixelNextToWholePixels) {
  std::mt19937 random(32);
  std::uniform_real_distribution<float> far(-300.0f, 300.0f), near(-3.0f, 3.0f);
  for (int trial = 0; trial < 300000; ++trial) {
    Vector3 view[3];
    CalcViewVectors(V(far(random), far(random), near(random) * 10), view);
    const double depth =
        std::ldexp(1.0 + (random() % 256) / 256.0, static_cast<int>(random() % 24) - 12);
    const double zoom = std::ldexp(1.0, static_cast<int>(random() % 12));
    const double column = static_cast<int>(random() % 1200) - 600;
    const double row = static_cast<int>(random() % 700) - 350;
    const double x = column * depth / zoom, y = row * depth / zoom / D(kRowFactor);
    const Vector3 placed = Along(view, x, y, depth);
    float world[3] = {std::bit_cast<float>(placed.x.ToBits()),
                      std::bit_cast<float>(placed.y.ToBits()),
                      std::bit_cast<float>(placed.z.ToBits())};
    for (int step = static_cast<int>(random() % 5) - 2; step != 0; step += step > 0 ? -1 : 1) {
      world[0] = std::nextafter(world[0], step > 0 ? INFINITY : -INFINITY);
      world[1] = std::nextafter(world[1], step > 0 ? -INFINITY : INFINITY);
    }
    const Vector3 p = V(world[0], world[1], world[2]);
    ExpectFpuPixel(view, p, zoom);
  }
}

#if WINGSIM_SOFT_FLOAT
// What the exact numerators take and what they leave to the rounded sums,
// in one flight view: right, up and forward are its rows.
TEST(PixelOfExactNumerators, TakesOrdinaryPointsAndLeavesTheRestToTheRoundedSums) {
  Vector3 view[3];
  CalcViewVectors(V(35.0f, -40.0f, -1.8f), view);
  TwistFactors factors;
  PrepareTwist(view, factors);
  ASSERT_TRUE(factors.grid.usable);
  const auto along = [&](double r, double u, double f) { return Along(view, r, u, f); };
  struct Case {
    const char* what;
    Vector3 p;
    double zoom;
    bool stop_behind;
    ExactPixel expected;
  } cases[] = {
      {"ordinary", along(3, 2, 40), 256, true, ExactPixel::kPixel},
      {"behind, stopped", along(3, 2, -40), 256, true, ExactPixel::kBehind},
      {"behind, projected", along(3, 2, -40), 256, false, ExactPixel::kPixel},
      {"in the eye plane", view[0], 256, true, ExactPixel::kLeft},
      {"at the centre", view[2], 256, true, ExactPixel::kLeft},
      {"a whole column", along(1, 0.25, 2), 256, true, ExactPixel::kLeft},
      {"near the eye plane, tiny zoom", along(1000, 0, 0x1p-16), 0x1p-24, true, ExactPixel::kLeft},
      {"off the eye plane, tiny zoom", along(1000, 10, 0x1p-4), 0x1p-12, true, ExactPixel::kPixel},
  };
  for (const Case& c : cases) {
    ScreenPoint s{0, 0};
    const F64Divisor zoom(Of(c.zoom));
    EXPECT_EQ(PixelOfExactNumerators(PreparePointOnGrid(c.p), factors, zoom, c.stop_behind, s),
              c.expected)
        << c.what;
    if (c.expected != ExactPixel::kPixel) continue;
    const ScreenPoint fpu = PixelWithDoubles(TwistWithDoubles(view, c.p), c.zoom);
    EXPECT_EQ(s.x, fpu.x) << c.what;
    EXPECT_EQ(s.y, fpu.y) << c.what;
  }
}
#endif

}  // namespace
