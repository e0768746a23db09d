// A whole flight as a user would fly it: roll along the ground at full
// throttle, pull up, bank, dive into the ground, watch the wreck, reset.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

TEST(Scenario, TakeOffBankCrashAndReset) {
  const std::map<int, std::string> keys = {
      {1, "s"},   {150, "2"}, {151, "2"}, {152, "2"}, {220, "8"}, {230, "4"},
      {231, "4"}, {232, "4"}, {300, "5"}, {301, "8"}, {302, "8"}, {303, "8"},
      {304, "8"}, {305, "8"}, {306, "8"}, {700, "i"},
  };
  StartDefaultFlight();
  int lift_off = -1, crash = -1;
  double highest = -2, most_bank = 0, lowest_nose = 1;
  for (int frame = 0; frame < 701; ++frame) {
    if (const auto k = keys.find(frame); k != keys.end()) QueueKeys(k->second);
    RunFrame();
    const double z = D(pAirplanePosition.z);
    if (lift_off < 0 && z > -1.7) lift_off = frame;
    if (crash < 0 && bCrash) crash = frame;
    highest = std::max(highest, z);
    if (!bCrash) most_bank = std::max(most_bank, std::fabs(D(aFlyer[1].z)));
    if (bCrash && frame > crash + 20) lowest_nose = std::min(lowest_nose, D(aFlyer[0].z));
  }
  EXPECT_GT(lift_off, 150);  // not before the stick was pulled
  EXPECT_LT(lift_off, 200);
  EXPECT_GT(highest, 4.0);
  EXPECT_GT(most_bank, 0.5);
  EXPECT_GT(crash, 300);
  EXPECT_LT(crash, 350);
  EXPECT_LT(lowest_nose, -0.99);  // the wreck sticks nose down in the ground
  // The reset of the last frame: a fresh flight, one step after its start.
  EXPECT_EQ(bCrash, 0);
  EXPECT_NEAR(D(pAirplanePosition.y), -3.9901, 1e-6);
  EXPECT_EQ(D(fB), 0.01);
}

}  // namespace
