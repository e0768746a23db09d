#include "sim/loop/main_loop.h"

#include <gtest/gtest.h>

#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "support/core_support.h"

namespace {

TEST(MainLoop, TheQuitFrameIsStillMovedAndDrawn) {
  FreshStart();
  SetAirplaneFile("default.air", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n");
  QueueKeys(
      "q"
      "q");  // the intro takes the first; the first frame quits
  EXPECT_EQ(RunSimulation("default.air").end, RunEnd::kFlown);
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(iGraphPage, 1);
  EXPECT_NEAR(D(pAirplanePosition.y), -3.9901, 1e-6);
}

TEST(MainLoop, AResetActsBeforeThatFramesStep) {
  StartDefaultFlight();
  QueueKeys("ss4+");
  for (int frame = 0; frame < 4; ++frame) RunFrame();
  QueueKeys("i");
  RunFrame();
  // One step after a fresh start, with centred sticks, closed throttle and
  // the start-up zoom; the page counter runs on.
  EXPECT_NEAR(D(pAirplanePosition.y), -3.9901, 1e-6);
  EXPECT_EQ(D(pAirplanePosition.x), 3.5);
  EXPECT_EQ(D(fEnginePower), 0.0);
  EXPECT_EQ(D(fStickXPos), 0.0);
  EXPECT_EQ(D(fG), 256.0);
  EXPECT_EQ(iGraphPage, 5);
}

TEST(MainLoop, AResetAfterACrashRestoresDragAndControls) {
  StartDefaultFlight();
  pAirplanePosition = V(3.5f, -4.0f, -1.75f);
  vOldSpeedVector = V(0, 0.01f, -0.5f);
  RunFrame();
  ASSERT_EQ(bCrash, 1);
  QueueKeys("i4");
  RunFrame();
  EXPECT_EQ(bCrash, 0);
  EXPECT_EQ(D(fB), 0.01);
  RunFrame();
  EXPECT_DOUBLE_EQ(D(fStickXPos), 0.1);
}

}  // namespace
