/*
 * Checks the path from a target to a screen pixel: CalcViewVectors builds three basis rows aimed
 * at the target, TwistPoint expresses a point in that basis, and ProjectToPixel turns the result
 * into a column and row. The basis and twist are held to small tolerances, while pixels must match
 * exactly. PrepareTwist has to run on a view before TwistPrepared can use its factors, and that
 * pair must reproduce TwistPoint bit for bit.
 */
#include "sim/geometry/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

struct Basis {
  double right[3], up[3], forward[3];
};

void ExpectNear(const Vector3& v, const double (&expected)[3], double tolerance) {
  EXPECT_NEAR(D(v.x), expected[0], tolerance);
  EXPECT_NEAR(D(v.y), expected[1], tolerance);
  EXPECT_NEAR(D(v.z), expected[2], tolerance);
}

// Forward is the target divided by its length: 3.5 / 5.6116 = 0.6237. A target at the origin has
// no direction, and the expected fallback looks along +x. The last case has a looser tolerance
// because its expected values carry four decimals.
TEST(CalcViewVectors, AimsAtTheTargetFromEveryDirection) {
  struct Case {
    Vector3 target;
    Basis basis;
    double tolerance;
  } cases[] = {
      {V(0, 10, 0), {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, 3e-7},
      {V(-5, 0, 0), {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}}, 3e-7},
      {V(0, 0, 5), {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}, 3e-7},
      {V(0, 0, 0), {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, 3e-7},
      {V(3.5f, -4.0f, -1.8f),
       {{-0.7526, -0.6585, 0}, {0.2112, -0.2414, 0.9472}, {0.6237, -0.7128, -0.3208}},
       1e-4},
  };
  for (const Case& c : cases) {
    Vector3 view[3];
    CalcViewVectors(c.target, view);
    ExpectNear(view[0], c.basis.right, c.tolerance);
    ExpectNear(view[1], c.basis.up, c.tolerance);
    ExpectNear(view[2], c.basis.forward, c.tolerance);
    // The right vector stays exactly horizontal, so the view never rolls in these cases.
    EXPECT_EQ(D(view[0].z), 0.0);
  }
}

TEST(CalcViewVectors, NeverWritesTheTarget) {
  const Vector3 target = V(0, 0, 5);
  Vector3 copy = target;
  Vector3 view[3];
  CalcViewVectors(copy, view);
  // Bits are compared because a plain == would miss a change from 0.0 to -0.0.
  EXPECT_EQ(copy.x.ToBits(), target.x.ToBits());
}

TEST(TwistPoint, GivesViewCoordinatesThatRebuildThePoint) {
  const Vector3 target = V(3.5f, -4.0f, -1.8f);
  Vector3 view[3];
  CalcViewVectors(target, view);
  Vector3 out;
  TwistPoint(target, view, out);
  // The target itself must land on the forward axis, at its full distance from the eye.
  EXPECT_NEAR(D(out.x), 0.0, 1e-6);
  EXPECT_NEAR(D(out.y), 0.0, 1e-6);
  EXPECT_NEAR(D(out.z), std::sqrt(3.5 * 3.5 + 16 + 1.8 * 1.8), 1e-5);

  const Vector3 p = V(-50, 10, 5);
  TwistPoint(p, view, out);
  for (int axis = 0; axis < 3; ++axis) {
    const auto component = [&](const Vector3& v) {
      return axis == 0 ? D(v.x) : axis == 1 ? D(v.y) : D(v.z);
    };
    // The view coordinates are the weights of the three rows, so summing the weighted rows gives
    // back each component of p.
    const double rebuilt = D(out.x) * component(view[0]) + D(out.y) * component(view[1]) +
                           D(out.z) * component(view[2]);
    EXPECT_NEAR(rebuilt, component(p), 1e-4);
  }
}

TEST(ProjectToPixel, DividesTheDepthByTheZoomAndTruncatesTowardZero) {
  struct Case {
    Vector3 q;
    int x, y;    // at the default zoom 256
    int x2, y2;  // at zoom 512
  } cases[] = {
      {V(0, 0, 1), 320, 110, 320, 110},  {V(0, 0, 7), 320, 110, 320, 110},
      {V(1, 0, 1), 576, 110, 832, 110},  {V(-1, 0, 1), 64, 110, -192, 110},
      {V(0, -1, 1), 320, 296, 320, 483}, {V(0, 1, 1), 320, -76, 320, -263},
      {V(0, 0.5f, 2), 320, 63, 320, 16}, {V(1, 0, -1), 64, 110, -192, 110},
  };
  FreshStart();
  // For (0, 1, 1) the row is 110 - 186.67 = -76.67 at zoom 256, which truncates to -76, where
  // rounding down would give -77. A negative depth is still projected, mirrored through the
  // centre: 320 - 256 = 64.
  for (const Case& c : cases) {
    ScreenPoint s, t;
    fG = Of(256.0);
    ProjectToPixel(c.q, s);
    ProjectToPoints(c.q, t);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    EXPECT_EQ(t.x, c.x);
    EXPECT_EQ(t.y, c.y);
    fG = Of(512.0);
    ProjectToPixel(c.q, s);
    EXPECT_EQ(s.x, c.x2);
    EXPECT_EQ(s.y, c.y2);
  }
}

TEST(ProjectToPixel, SaturatesPointsNearTheEyePlaneInsteadOfWrapping) {
  FreshStart();
  struct Case {
    Vector3 q;
    int x, y;
  } cases[] = {
      {V(3, 0, 0.001f), 32767, 110},  // 768320 would wrap back onto the screen
      {V(-3, 0, 0.001f), -32768, 110},
      {V(1, 1, 0), 32767, -32768},   // zero depth: +inf, -inf
      {V(0, 0, 0), -32768, -32768},  // zero depth: NaN
  };
  for (const Case& c : cases) {
    ScreenPoint s;
    ProjectToPixel(c.q, s);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
  }
}

}  // namespace

namespace {

// The prepared form must give exactly the bits of the per-call form.
TEST(TwistPrepared, GivesTheBitsOfTwistPoint) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  for (int trial = 0; trial < 2000; ++trial) {
    Vector3 view[3];
    CalcViewVectors(V(coordinate(random), coordinate(random), coordinate(random)), view);
    TwistFactors factors;
    PrepareTwist(view, factors);
    const Vector3 p = V(coordinate(random), coordinate(random), coordinate(random));
    Vector3 expected, actual;
    TwistPoint(p, view, expected);
    TwistPrepared(p, factors, actual);
    // Equal bits also pin the sign of a zero, which comparing values would let slip.
    ASSERT_EQ(actual.x.ToBits(), expected.x.ToBits());
    ASSERT_EQ(actual.y.ToBits(), expected.y.ToBits());
    ASSERT_EQ(actual.z.ToBits(), expected.z.ToBits());
  }
}

}  // namespace
