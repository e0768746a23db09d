#include "sim/flight/move_airplane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

class MoveAirplaneTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDefaultFlight(); }
};

TEST_F(MoveAirplaneTest, FirstStepRollsForwardOnTheGround) {
  MoveAirplane();
  EXPECT_EQ(D(vSpeedVector.x), 0.0);
  EXPECT_NEAR(D(vSpeedVector.y), 0.0099, 1e-9);
  EXPECT_EQ(D(vSpeedVector.z), 0.0);
  EXPECT_EQ(D(pAirplanePosition.x), 3.5);
  EXPECT_NEAR(D(pAirplanePosition.y), -3.9901, 1e-6);
  EXPECT_EQ(D(pAirplanePosition.z), static_cast<double>(-1.8f));
  EXPECT_EQ(bCrash, 0);
  EXPECT_EQ(D(aFlyer[0].z), 0.0);
}

// A contact at exactly the crash speed is a landing; faster is a crash, and
// the crash step keeps its vertical speed.
TEST_F(MoveAirplaneTest, HardContactIsACrashOnceAndKeepsItsVerticalSpeed) {
  struct Case {
    float sink;
    bool crash;
  } cases[] = {{-0.03f, false},  // the float nearest -0.03 lies just above it
               {std::nextafter(-0.03f, -1.0f), true},
               {-0.5f, true}};
  for (const Case& c : cases) {
    StartDefaultFlight();
    // No drag and no gravity: the step keeps the sink speed exactly.
    fB = Of(0.0);
    vGravityVector = V(0, 0, 0);
    pAirplanePosition = V(3.5f, -4.0f, -1.79f);
    vOldSpeedVector = V(0, 0, c.sink);
    aFlyer[0] = V(0, 0, -1);
    aFlyer[1] = V(1, 0, 0);
    aFlyer[2] = V(0, 1, 0);
    MoveAirplane();
    const double landed_speed = D(vSpeedVector.z);
    EXPECT_EQ(bCrash, c.crash ? 1 : 0) << c.sink;
    if (c.crash) {
      EXPECT_EQ(landed_speed, static_cast<double>(c.sink));
      EXPECT_EQ(D(fB), 0.0);
      EXPECT_EQ(D(fStickXPos), 1.0);
      EXPECT_EQ(D(fEnginePower), 0.0);
    } else {
      EXPECT_EQ(landed_speed, 0.0);
    }
  }
}

TEST_F(MoveAirplaneTest, SecondContactWhileCrashedChangesNoParameter) {
  pAirplanePosition = V(3.5f, -4.0f, -1.75f);
  vOldSpeedVector = V(0, 0.01f, -0.5f);
  MoveAirplane();
  ASSERT_EQ(bCrash, 1);
  const double crashed_drag = D(fB);
  EXPECT_DOUBLE_EQ(crashed_drag, 0.1);
  for (int frame = 0; frame < 50; ++frame) MoveAirplane();
  EXPECT_EQ(D(fB), crashed_drag);
  EXPECT_EQ(bCrash, 1);
  EXPECT_EQ(D(pAirplanePosition.z), static_cast<double>(-1.8f));
}

TEST_F(MoveAirplaneTest, FullThrottleOnTheGroundTendsToHalfAUnitWithoutLiftOff) {
  fEnginePower = Of(1.0);
  for (int frame = 0; frame < 2000; ++frame) {
    MoveAirplane();
    ASSERT_EQ(D(pAirplanePosition.z), static_cast<double>(-1.8f)) << frame;
  }
  EXPECT_NEAR(std::hypot(D(vSpeedVector.x), D(vSpeedVector.y)), 0.5, 1e-3);
}

// The airspeed of a step is the length of the old velocity.  A velocity set
// between steps (a new flight, a loaded state) must give its own length, not
// the one the previous step's turn left behind.
TEST_F(MoveAirplaneTest, VelocitySetBetweenStepsGivesItsOwnAirspeed) {
  const Vector3 velocities[] = {V(0.1f, 0.3f, 0.05f), V(0, -0.7f, 0.2f), V(0, 0, 0)};
  for (const Vector3& velocity : velocities) {
    StartDefaultFlight();
    fEnginePower = Of(1.0);
    vOldSpeedVector = velocity;
    MoveAirplane();
    const Vector3 fresh_speed = vSpeedVector, fresh_up = aFlyer[2];

    StartDefaultFlight();
    fEnginePower = Of(1.0);
    for (int frame = 0; frame < 3; ++frame) MoveAirplane();
    StartDefaultFlight();
    fEnginePower = Of(1.0);
    vOldSpeedVector = velocity;
    MoveAirplane();
    EXPECT_EQ(vSpeedVector.x.ToBits(), fresh_speed.x.ToBits()) << D(velocity.y);
    EXPECT_EQ(vSpeedVector.y.ToBits(), fresh_speed.y.ToBits()) << D(velocity.y);
    EXPECT_EQ(vSpeedVector.z.ToBits(), fresh_speed.z.ToBits()) << D(velocity.y);
    EXPECT_EQ(aFlyer[2].z.ToBits(), fresh_up.z.ToBits()) << D(velocity.y);
  }
}

}  // namespace
