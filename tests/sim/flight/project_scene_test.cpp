#include "sim/flight/project_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/flight/move_airplane.h"
#include "sim/geometry/fpu_view.h"
#include "sim/geometry/view.h"
#include "support/test_support.h"

namespace {

class ProjectSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDefaultFlight(); }
};

TEST_F(ProjectSceneTest, FirstFrameOfAFlight) {
  MoveAirplane();
  EXPECT_EQ(iHorizon, 46);
  EXPECT_EQ(bBottomVisible, 0);
  EXPECT_EQ(bAftVisible, 0);
}

TEST_F(ProjectSceneTest, HorizonPointBehindThePilotGivesTheMirroredRow) {
  pAirplanePosition = V(-50, 10, 5);
  ProjectScene();
  EXPECT_EQ(iHorizon, 128);
}

TEST_F(ProjectSceneTest, ShadowLiesOnTheGroundBelowTheSurfaces) {
  MoveAirplane();
  for (int k = 0; k < kShadowPoints; ++k) {
    EXPECT_EQ(D(pShadowInWorld[k].z), -2.0);
    EXPECT_EQ(pShadowInWorld[k].x.ToBits(), pAirplaneInWorld[k + 5].x.ToBits());
    EXPECT_EQ(pShadowInWorld[k].y.ToBits(), pAirplaneInWorld[k + 5].y.ToBits());
  }
}

// Nose, the point under it and the tail put on the same spot: equal
// distances from the eye.
TEST_F(ProjectSceneTest, EqualDistancesGiveFlagsOfZero) {
  for (Vector3& p : pAirplane) p = V(0, 0, 0);
  pAirplane[0] = V(0, 1, 0);
  pAirplane[1] = V(0, 1, 0);
  pAirplane[2] = V(0, 1, 0);
  pAirplanePosition = V(5, 0, 0);
  aFlyer[0] = V(0, 1, 0);
  aFlyer[1] = V(1, 0, 0);
  aFlyer[2] = V(0, 0, 1);
  ProjectScene();
  EXPECT_EQ(bBottomVisible, 0);
  EXPECT_EQ(bAftVisible, 0);
}

TEST_F(ProjectSceneTest, SceneryBehindThePilotIsMarkedAndKeepsItsRow) {
  pAirplanePosition = V(0, 30, -1.8f);  // looking along +y: poles 0-2 are behind
  xBox[0] = ScreenPoint{5, 77};
  ProjectScene();
  EXPECT_EQ(xBox[0].x, -1);
  EXPECT_EQ(xBox[0].y, 77);
  EXPECT_GE(xBox[3].x, 0);
}

TEST_F(ProjectSceneTest, SceneryAtDepthZeroIsProjectedNotMarked) {
  // The eye itself has a depth of exactly zero in every view.
  for (Vector3& p : pBox) p = V(0, 0, 0);
  ProjectScene();
  const Vector3* view = ViewBasis();
  Vector3 v;
  TwistPoint(pBox[0], view, v);
  ASSERT_EQ(D(v.z), 0.0);
  EXPECT_NE(xBox[0].x, -1);
}

float RandomPart(std::mt19937& random, float scale) {
  const uint32_t kind = random() % 16;
  if (kind == 0) return (random() & 1) ? -0.0f : 0.0f;
  if (kind == 1) return std::ldexp(static_cast<float>(random() % 64) - 32, -3) * scale;  // short
  if (kind == 2) return std::ldexp(static_cast<float>(random() % 1000), -140);  // subnormal or tiny
  const float unit = static_cast<float>(random() % 2000001) / 1000000.0f - 1.0f;
  return unit * (kind < 12 ? scale : std::ldexp(scale, static_cast<int>(random() % 60) - 30));
}

// Each world point as the FPU places it: body.x * right + body.y * forward
// + body.z * up + position in binary64, rounded once.
void ExpectPlacedAsTheFpuPlaces(int trial) {
  const Vector3 &forward = aFlyer[0], &right = aFlyer[1], &up = aFlyer[2];
  for (int k = 0; k < kAirplanePoints; ++k) {
    const Vector3& b = pAirplane[k];
    const auto place = [&](F32 r, F32 f, F32 u, F32 at) {
      return static_cast<float>(D(b.x) * D(r) + D(b.y) * D(f) + D(b.z) * D(u) + D(at));
    };
    const Vector3 expected{OfF(place(right.x, forward.x, up.x, pAirplanePosition.x)),
                           OfF(place(right.y, forward.y, up.y, pAirplanePosition.y)),
                           OfF(place(right.z, forward.z, up.z, pAirplanePosition.z))};
    ASSERT_EQ(pAirplaneInWorld[k].x.ToBits(), expected.x.ToBits()) << trial << " " << k;
    ASSERT_EQ(pAirplaneInWorld[k].y.ToBits(), expected.y.ToBits()) << trial << " " << k;
    ASSERT_EQ(pAirplaneInWorld[k].z.ToBits(), expected.z.ToBits()) << trial << " " << k;
  }
}

// Each world point is body.x * right + body.y * forward + body.z * up +
// position in binary64, rounded once: as the FPU gives it, for axes,
// positions and body points of every kind.
TEST_F(ProjectSceneTest, PlacesTheAirplaneAsTheFpuDoes) {
  std::mt19937 random(31);
  for (int trial = 0; trial < 20000; ++trial) {
    for (Vector3& axis : aFlyer)
      axis = V(RandomPart(random, 1), RandomPart(random, 1), RandomPart(random, 1));
    pAirplanePosition = V(RandomPart(random, 100), RandomPart(random, 100), RandomPart(random, 10));
    for (Vector3& p : pAirplane)
      p = V(RandomPart(random, 2), RandomPart(random, 2), RandomPart(random, 0.5f));
    if (trial == 0) {
      // 2^-24 + 2^-60 + 1 is above the binary32 midpoint 1 + 2^-24, but its
      // binary64 rounding is the midpoint, which rounds to even: 1.
      aFlyer[1].x = OfF(0x1p-12f);
      aFlyer[0].x = OfF(0.0f);
      aFlyer[2].x = OfF(0x1p-30f);
      pAirplane[0] = V(0x1p-12f, 0.5f, 0x1p-30f);
      pAirplanePosition.x = OfF(1.0f);
    }
    ProjectScene();
    if (trial == 0) {
      ASSERT_EQ(D(pAirplaneInWorld[0].x), 1.0);
    }
    ExpectPlacedAsTheFpuPlaces(trial);
  }
}

// World points whose exact sum is a binary32 midpoint (an odd number of
// half units past the position), or a tiny term either side of one, down
// to where only the binary64 roundings decide: as the FPU gives them.
TEST_F(ProjectSceneTest, PlacesPointsNextToBinary32MidpointsAsTheFpuDoes) {
  std::mt19937 random(37);
  for (int trial = 0; trial < 20000; ++trial) {
    const float position = std::ldexp(1.0f + static_cast<float>(random() % 4096) / 4096.0f,
                                      static_cast<int>(random() % 20) - 4);
    const float half_unit = std::ldexp(std::nextafter(position, INFINITY) - position, -1);
    const float axis = std::ldexp(1.0f, -static_cast<int>(random() % 16));
    const float tiny_axis = std::ldexp(1.0f, -static_cast<int>(random() % 40) - 10);
    aFlyer[1] = V(axis, -axis, axis);                 // right
    aFlyer[0] = V(0.0f, 0.0f, 0.0f);                  // forward
    aFlyer[2] = V(tiny_axis, tiny_axis, -tiny_axis);  // up
    pAirplanePosition = V(position, -position, position);
    for (Vector3& p : pAirplane) {
      const float odd = static_cast<float>(2 * static_cast<int>(random() % 8) - 7);
      const float tiny =
          std::ldexp(static_cast<float>(static_cast<int>(random() % 9) - 4) * half_unit,
                     -static_cast<int>(random() % 50));
      p = V(odd * half_unit / axis, 0.0f, tiny / tiny_axis);
    }
    ProjectScene();
    ExpectPlacedAsTheFpuPlaces(trial);
  }
}

// Scenery points are projected where they are in this frame, also after
// some of them moved since the last one: as the FPU gives them, or marked
// when behind the pilot.
TEST_F(ProjectSceneTest, MovedSceneryIsProjectedWhereItNowIs) {
  std::mt19937 random(47);
  for (int trial = 0; trial < 5000; ++trial) {
    pAirplanePosition = V(RandomPart(random, 100), RandomPart(random, 100), RandomPart(random, 10));
    for (Vector3& p : pBox) {
      if (random() % 2 == 0)
        p = V(RandomPart(random, 200), RandomPart(random, 200), RandomPart(random, 20));
    }
    ProjectScene();
    for (int k = 0; k < kBoxPoints; ++k) {
      const Vector3 v = TwistWithDoubles(ViewBasis(), pBox[k]);
      if (D(v.z) < 0) {
        ASSERT_EQ(xBox[k].x, -1) << trial << " " << k;
        continue;
      }
      const ScreenPoint expected = PixelWithDoubles(v, D(fG));
      ASSERT_EQ(xBox[k].x, expected.x) << trial << " " << k;
      ASSERT_EQ(xBox[k].y, expected.y) << trial << " " << k;
    }
  }
}

TEST(LongFlight, RandomKeysKeepEveryValueFinite) {
  StartDefaultFlight();
  std::mt19937 random(12345);
  const std::string keys = "4682 5azsx+-i";
  for (int frame = 0; frame < 20000; ++frame) {
    if (random() % 3 == 0) QueueKeys(std::string(1, keys[random() % keys.size()]));
    ReadKeyboardControls();
    MoveAirplane();
    for (const Vector3& axis : aFlyer) {
      ASSERT_TRUE(std::isfinite(D(axis.x)) && std::isfinite(D(axis.y)) && std::isfinite(D(axis.z)))
          << frame;
    }
    ASSERT_TRUE(std::isfinite(D(pAirplanePosition.x)) && std::isfinite(D(pAirplanePosition.z)));
  }
}

}  // namespace
