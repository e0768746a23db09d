#include "sim/flight/project_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/flight/move_airplane.h"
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
