// The status line: its text for a table of states (the same in both
// programs: each backend's test program checks the same texts), when it is
// formed again, the phases a flight goes through, and the figures measured
// from the simulation's state.
#include "app/status/status_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/status/status_measure.h"
#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

StatusFigures Figures(FlightPhase phase, int32_t height, int32_t speed, int32_t throttle,
                      int32_t distance) {
  StatusFigures figures;
  figures.phase = phase;
  figures.height_tenths = height;
  figures.speed_tenths = speed;
  figures.throttle_percent = throttle;
  figures.distance_tenths = distance;
  return figures;
}

std::string Line(const StatusInputs& inputs) {
  StatusLine status;
  EXPECT_TRUE(StatusUpdate(status, inputs));
  return status.line;
}

TEST(StatusLine, TextForEachState) {
  struct Case {
    StatusInputs inputs;
    const char* line;
  };
  const StatusFigures flying = Figures(FlightPhase::kFlying, 123, 142, 80, 450);
  const Case cases[] = {
      {{Figures(FlightPhase::kWaiting, 0, 0, 0, 0)}, "waiting \u2014 press any key"},
      {{Figures(FlightPhase::kOnGround, 0, 3, 0, 53)},
       "on the ground  |  height 0.0 m  speed 0.3 m/s  throttle 0%  distance 5.3 m"},
      {{flying}, "flying  |  height 12.3 m  speed 14.2 m/s  throttle 80%  distance 45.0 m"},
      {{Figures(FlightPhase::kLanded, 0, 0, 0, 12345)},
       "landed  |  height 0.0 m  speed 0.0 m/s  throttle 0%  distance 1234.5 m"},
      // A wreck nose down in the ground is below the resting height.
      {{Figures(FlightPhase::kCrashed, -3, 30, 100, 910)},
       "CRASHED \u2014 press i to reset  |  height -0.3 m  speed 3.0 m/s  throttle 100%  "
       "distance 91.0 m"},
      {{flying, "replay 0:12.4 / 1:05.0 \u00d72 paused"},
       "flying  replay 0:12.4 / 1:05.0 \u00d72 paused  |  height 12.3 m  speed 14.2 m/s  "
       "throttle 80%  distance 45.0 m"},
      {{flying, nullptr, nullptr, "Lesson 1: climb above 10 m - step 1/1 - 0:04.2"},
       "flying  |  height 12.3 m  speed 14.2 m/s  throttle 80%  distance 45.0 m  |  "
       "Lesson 1: climb above 10 m - step 1/1 - 0:04.2"},
      {{flying, nullptr, "you fly - Tab: hand the controls back"},
       "flying  you fly - Tab: hand the controls back  |  height 12.3 m  speed 14.2 m/s  "
       "throttle 80%  distance 45.0 m"},
      {{flying, "replay 0:00.0 / 0:01.0 \u00d71/8", nullptr, nullptr, true},
       "flying  replay 0:00.0 / 0:01.0 \u00d71/8  auto-zoom  |  height 12.3 m  speed 14.2 m/s  "
       "throttle 80%  distance 45.0 m"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.inputs), c.line);
}

TEST(StatusLine, FormedAgainOnlyWhenAShownValueChanges) {
  StatusLine status;
  StatusInputs inputs{Figures(FlightPhase::kFlying, 10, 20, 30, 40)};
  char lesson[] = "lesson 2: hold 20 m";
  inputs.lesson = lesson;
  ASSERT_TRUE(StatusUpdate(status, inputs));
  EXPECT_FALSE(StatusUpdate(status, inputs));
  // The same text in another buffer is the same line.
  const std::string copy = lesson;
  inputs.lesson = copy.c_str();
  EXPECT_FALSE(StatusUpdate(status, inputs));
  inputs.figures.distance_tenths = 41;
  EXPECT_TRUE(StatusUpdate(status, inputs));
  inputs.auto_zoom = true;
  EXPECT_TRUE(StatusUpdate(status, inputs));
  inputs.lesson = nullptr;
  EXPECT_TRUE(StatusUpdate(status, inputs));
  EXPECT_EQ(std::string(status.state_row), "flying  auto-zoom");
}

TEST(StatusLine, FiguresAtTheEndsOfTheirRange) {
  struct Case {
    StatusFigures figures;
    const char* row;
  };
  const Case cases[] = {
      {Figures(FlightPhase::kFlying, INT32_MIN, INT32_MAX, INT32_MIN, 0),
       "height -214748364.8 m  speed 214748364.7 m/s  throttle -2147483648%  distance 0.0 m"},
      {Figures(FlightPhase::kFlying, -1, -9, INT32_MAX, 9),
       "height -0.1 m  speed -0.9 m/s  throttle 2147483647%  distance 0.9 m"},
      {Figures(FlightPhase::kFlying, -10, 10, -1, 100000),
       "height -1.0 m  speed 1.0 m/s  throttle -1%  distance 10000.0 m"},
  };
  for (const Case& c : cases) {
    StatusLine status;
    ASSERT_TRUE(StatusUpdate(status, StatusInputs{c.figures}));
    EXPECT_EQ(std::string(status.figures_row), c.row);
  }
}

// A text longer than a row is kept cut to the row (159 bytes), and the same
// long text again is no change.
TEST(StatusLine, LongTextsAreCutToTheRow) {
  const std::string long_replay(200, 'r'), long_lesson(300, 'l');
  StatusInputs inputs{Figures(FlightPhase::kFlying, 1, 2, 3, 4), long_replay.c_str()};
  inputs.lesson = long_lesson.c_str();
  StatusLine status;
  ASSERT_TRUE(StatusUpdate(status, inputs));
  EXPECT_EQ(std::string(status.state_row), "flying  " + std::string(kStatusRowSize - 9, 'r'));
  EXPECT_EQ(std::string(status.lesson), std::string(kStatusRowSize - 1, 'l'));
  EXPECT_EQ(std::string(status.line),
            std::string(status.state_row) + "  |  " + status.figures_row + "  |  " + status.lesson);
  EXPECT_FALSE(StatusUpdate(status, inputs));
  // A row already full takes nothing more.
  inputs.auto_zoom = true;
  ASSERT_TRUE(StatusUpdate(status, inputs));
  EXPECT_EQ(std::string(status.state_row), "flying  " + std::string(kStatusRowSize - 9, 'r'));
}

// The state row is formed again when only the phase changes, the figures
// row when only a figure does.
TEST(StatusLine, EachRowFollowsItsOwnValues) {
  StatusInputs inputs{Figures(FlightPhase::kFlying, 10, 20, 30, 40), "replay 0:01.0 / 0:02.0"};
  StatusLine status;
  ASSERT_TRUE(StatusUpdate(status, inputs));
  inputs.figures.phase = FlightPhase::kCrashed;
  ASSERT_TRUE(StatusUpdate(status, inputs));
  EXPECT_EQ(std::string(status.state_row),
            "CRASHED \u2014 press i to reset  replay 0:01.0 / 0:02.0");
  inputs.figures.speed_tenths = 0;
  ASSERT_TRUE(StatusUpdate(status, inputs));
  EXPECT_EQ(std::string(status.line),
            "CRASHED \u2014 press i to reset  replay 0:01.0 / 0:02.0  |  height 1.0 m  speed 0.0 "
            "m/s  throttle 30%  distance 4.0 m");
}

TEST(StatusLine, PhasesOfAFlight) {
  struct Step {
    bool crashed, in_air, reset;
    FlightPhase phase;
  };
  const Step steps[] = {
      {false, false, false, FlightPhase::kOnGround},
      {false, true, false, FlightPhase::kFlying},
      {false, false, false, FlightPhase::kLanded},
      {false, true, false, FlightPhase::kFlying},
      {true, false, false, FlightPhase::kCrashed},
      {true, false, false, FlightPhase::kCrashed},
      {false, false, true, FlightPhase::kOnGround},
      {false, false, false, FlightPhase::kOnGround},
      // A reset from the air puts the airplane on the ground, not landed.
      {false, true, false, FlightPhase::kFlying},
      {false, false, true, FlightPhase::kOnGround},
  };
  bool flown = false;
  int index = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(NextPhase(flown, step.crashed, step.in_air, step.reset), step.phase) << index;
    ++index;
  }
}

TEST(StatusMeasure, RoundsHalvesAwayFromZeroAndSaturates) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int32_t rounded;
  };
  const Case cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {0.49999999999999994, 0},
      {0.5, 1},
      {-0.5, -1},
      {2.5, 3},
      {-2.5, -3},
      {123.4999, 123},
      {1e-310, 0},
      {2147483646.5, 2147483647},
      {2147483648.0, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-1e300, INT32_MIN},
      {inf, INT32_MAX},
      {-inf, INT32_MIN},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToInt32(Of(c.x)), c.rounded) << c.x;
}

TEST(StatusMeasure, FiguresAsTheFlightPlotDefinesThem) {
  StartDefaultFlight();
  // On the runway: the resting height is exactly 0, the start speed 0.01
  // per frame is 0.3 m/s at 30 frames a second.
  StatusFigures figures = MeasureStatus(FlightPhase::kOnGround, 30);
  EXPECT_EQ(figures.height_tenths, 0);
  EXPECT_FALSE(AirplaneInAir());
  pAirplanePosition = V(3.0f, -4.0f, 10.2f);
  vSpeedVector = V(0.0f, 0.3f, 0.4f);
  fEnginePower = Of(0.3);
  figures = MeasureStatus(FlightPhase::kFlying, 60);
  EXPECT_TRUE(AirplaneInAir());
  EXPECT_EQ(figures.height_tenths, 120);
  EXPECT_EQ(figures.speed_tenths, 300);  // 0.5 per frame at 60
  EXPECT_EQ(figures.throttle_percent, 30);
  EXPECT_EQ(figures.distance_tenths, 50);
  // Unpaced counts as 30 frames a second.
  EXPECT_EQ(MeasureStatus(FlightPhase::kFlying, 0).speed_tenths, 150);
}

}  // namespace
