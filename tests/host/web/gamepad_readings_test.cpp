#include "host/web/gamepad_readings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GamepadReadings, BrowserValuesBecomeRawReadingsWithExactEnds) {
  EXPECT_EQ(StickReading(-1.0), -32768);
  EXPECT_EQ(StickReading(1.0), 32767);
  EXPECT_EQ(StickReading(0.0), 0);
  EXPECT_EQ(StickReading(0.5), 16384);  // 16383.5 rounds away from zero
  EXPECT_EQ(StickReading(-0.5), -16384);
  EXPECT_EQ(StickReading(7.0), 32767);
  EXPECT_EQ(StickReading(std::nan("")), -32768);
  EXPECT_EQ(TriggerReading(0.0), 0);
  EXPECT_EQ(TriggerReading(1.0), 32767);
  EXPECT_EQ(TriggerReading(-0.25), 0);
}

// Full deflection gives exactly the mapped control's end, as a desktop
// device's full travel does.
TEST(GamepadReadings, DefaultMappingsGiveFullControlAtFullTravel) {
  GamepadReading pad;
  pad.standard = true;
  pad.axis_count = 4;
  pad.axes[1] = -1.0;  // left stick full forward
  pad.axes[2] = -1.0;  // right stick full left
  const DeviceMapping mapping = DefaultGamepadMapping(pad);
  int32_t raw = 0;
  ASSERT_TRUE(ReadGamepadAxis(pad, mapping.control[0].source, raw));
  EXPECT_EQ(MapAxis(mapping.control[0], Control::kAileron, raw).ToBits(), F64FromInt(1).ToBits());
  // The left stick holds the throttle: full forward opens it half of it a
  // second, from nearly full to full.
  ASSERT_TRUE(ReadGamepadAxis(pad, mapping.control[2].source, raw));
  const F64 nearly_full = F64FromInt(99) / F64FromInt(100);
  EXPECT_EQ(HeldThrottle(mapping.control[2], raw, nearly_full, F64FromInt(30)).ToBits(),
            F64FromInt(1).ToBits());
}

TEST(GamepadReadings, MissingAxesMoveNothing) {
  GamepadReading joystick;  // not the standard layout: raw axes only
  joystick.axis_count = 2;
  int32_t raw = 0;
  EXPECT_FALSE(ReadGamepadAxis(joystick, AxisSource{AxisKind::kJoystick, 2}, raw));
  EXPECT_FALSE(ReadGamepadAxis(joystick, AxisSource{AxisKind::kController, 0}, raw));
  EXPECT_FALSE(ReadGamepadAxis(joystick, AxisSource{AxisKind::kNone, 0}, raw));
  EXPECT_TRUE(ReadGamepadAxis(joystick, AxisSource{AxisKind::kJoystick, 1}, raw));
  EXPECT_EQ(DefaultGamepadMapping(joystick).control[0].source.kind, AxisKind::kJoystick);
}

}  // namespace
