/*
 * Checks how a raw axis reading becomes a control value. Two builders put mappings together from
 * plain numbers; MapAxis then turns a reading straight into a position, while HeldThrottle moves a
 * throttle a step per frame from its current value. Most results are compared bit for bit, so a
 * different rounding or a negative zero fails a test. The default mappings of both kinds of device
 * are checked for the direction of their sticks.
 */
#include "app/input/control_mapping.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// Leaves hold at its default, so the mappings made here are for position, not for a held throttle.
ControlMapping Mapping(AxisKind kind, int index, bool invert, double dead_zone, double expo,
                       double rate) {
  ControlMapping mapping;
  mapping.source = AxisSource{kind, index};
  mapping.invert = invert;
  mapping.dead_zone = Of(dead_zone);
  mapping.expo = Of(expo);
  mapping.rate = Of(rate);
  return mapping;
}

ControlMapping Joystick(bool invert = false, double dead_zone = 0, double expo = 0,
                        double rate = 1) {
  return Mapping(AxisKind::kJoystick, 0, invert, dead_zone, expo, rate);
}

// The index that the word righttrigger gets in a controls file. Under AxisKind::kController it
// reads from 0 at rest to 32767, not from -32768.
constexpr int kRightTrigger = 5;

// Every expected value is exact: -16384 is exactly -0.5 of the travel, the
// ends are exactly -1 and +1.
TEST(MapAxis, SticksThrottleAndTriggersGiveExactValues) {
  // The dead zone is cut off and the rest stretched to the full travel: -24576 is -0.75, and (0.75
  // - 0.5) / (1 - 0.5) gives 0.5, so -0.5. Expo blends the value with its cube: for -0.5 and expo
  // 0.5 that is 0.5 * -0.5 + 0.5 * -0.125 = -0.3125. A throttle maps -1 .. 1 to 0 .. 1, so its
  // dead zone lies at the closed end: -16384 is 0.25 open, which a dead zone of 0.25 still
  // swallows.
  const struct {
    const char* what;
    ControlMapping mapping;
    Control control;
    int32_t raw;
    double expected;
  } cases[] = {
      {"full left", Joystick(), Control::kAileron, -32768, -1.0},
      {"full right", Joystick(), Control::kAileron, 32767, 1.0},
      {"centre", Joystick(), Control::kAileron, 0, 0.0},
      {"half, inverted", Joystick(true), Control::kElevator, -16384, 0.5},
      {"inverted full", Joystick(true), Control::kElevator, 32767, -1.0},
      {"beyond the ends", Joystick(), Control::kAileron, -40000, -1.0},
      {"inside the dead zone edge", Joystick(false, 0.5), Control::kAileron, -16384, 0.0},
      {"full beyond the dead zone", Joystick(false, 0.5), Control::kAileron, -32768, -1.0},
      {"half of what is past the dead zone", Joystick(false, 0.5), Control::kAileron, -24576, -0.5},
      {"expo 1 is the cube", Joystick(false, 0, 1), Control::kAileron, -16384, -0.125},
      {"expo 0.5 blends", Joystick(false, 0, 0.5), Control::kAileron, -16384, -0.3125},
      {"expo keeps full deflection", Joystick(false, 0, 0.3), Control::kAileron, 32767, 1.0},
      {"rate scales the travel", Joystick(false, 0, 0, 0.5), Control::kAileron, -32768, -0.5},
      {"throttle closed", Joystick(), Control::kThrottle, -32768, 0.0},
      {"throttle half", Joystick(), Control::kThrottle, 0, 0.5},
      {"throttle quarter", Joystick(), Control::kThrottle, -16384, 0.25},
      {"throttle full", Joystick(), Control::kThrottle, 32767, 1.0},
      {"throttle inverted", Joystick(true), Control::kThrottle, 32767, 0.0},
      {"throttle dead zone at the closed end", Joystick(false, 0.25), Control::kThrottle, -16384,
       0.0},
      {"throttle past its dead zone", Joystick(false, 0.5), Control::kThrottle, 32767, 1.0},
      {"trigger at rest", Mapping(AxisKind::kController, kRightTrigger, false, 0, 0, 1),
       Control::kThrottle, 0, 0.0},
      {"trigger pulled", Mapping(AxisKind::kController, kRightTrigger, false, 0, 0, 1),
       Control::kThrottle, 32767, 1.0},
      {"trigger on a stick", Mapping(AxisKind::kController, kRightTrigger, false, 0, 0, 1),
       Control::kAileron, 0, -1.0},
  };
  for (const auto& c : cases) {
    const F64 value = MapAxis(c.mapping, c.control, c.raw);
    // Comparing bits tells -0 from +0 and allows no rounding error; the decimal value is printed
    // only to make a failure readable.
    EXPECT_EQ(value.ToBits(), Of(c.expected).ToBits()) << c.what << ": got " << D(value);
  }
}

// An inverted stick at rest must read +0: a -0 would reach the flight
// model and could change the sign of later zero results.
TEST(MapAxis, AStickAtRestIsPositiveZero) {
  const struct {
    ControlMapping mapping;
    int32_t raw;
  } cases[] = {{Joystick(true), 0},
               {Joystick(true, 0.1), 100},
               {Joystick(false, 0.1), -100},
               {Joystick(true, 0.1, 0.5, 0.5), -100}};
  // Only +0 has all bits clear; -0 has its sign bit set and would still pass a comparison by
  // value. The readings of 100 are about 0.003 of the travel, well inside the dead zone of 0.1.
  for (const auto& c : cases) EXPECT_EQ(MapAxis(c.mapping, Control::kAileron, c.raw).ToBits(), 0u);
}

TEST(MapAxis, DefaultsFollowTheSticksOfTransmitterAndGamepad) {
  const DeviceMapping joystick = DefaultJoystickMapping();
  // Full left gives -1 without inversion, so a result of +1 shows that the default mapping inverts
  // this axis.
  EXPECT_EQ(D(MapAxis(joystick.control[0], Control::kAileron, -32768)), 1.0);   // stick left
  EXPECT_EQ(D(MapAxis(joystick.control[1], Control::kElevator, -32768)), 1.0);  // forward
  EXPECT_EQ(D(MapAxis(joystick.control[2], Control::kThrottle, -32768)), 0.0);
  const DeviceMapping gamepad = DefaultControllerMapping();
  EXPECT_EQ(D(MapAxis(gamepad.control[0], Control::kAileron, -32768)), 1.0);
  // 3000 / 32767 is about 0.092, so the default dead zone has to reach at least that far.
  EXPECT_EQ(D(MapAxis(gamepad.control[0], Control::kAileron, 3000)), 0.0);  // resting noise
  EXPECT_EQ(D(MapAxis(gamepad.control[1], Control::kElevator, -32768)), 1.0);
  EXPECT_EQ(gamepad.control[2].hold.ToBits(), Of(0.5).ToBits());  // the left stick holds it
}

// A held throttle moves by deflection * hold / fps a frame, stays within
// 0 .. 1, and stays put at rest.  The values are the bits both programs
// must give: the tests run for each number backend.
TEST(HeldThrottle, MovesWhileOffCentreAndStaysWhenLetGo) {
  const ControlMapping pad = DefaultControllerMapping().control[2];  // lefty, invert, 0.1
  const struct {
    const char* what;
    int32_t raw;
    double current;
    double fps;
    // Bits of the expected double. Full forward is 1 after inversion, so a frame at 30 fps adds
    // 0.5 / 30 = 1/60, and a second one reaches 1/30. Full back at 60 fps takes 0.25 down by 1/120
    // to about 0.2417. 0.99 + 1/60 would pass 1 and is held there; 0.01 - 1/60 is held at 0.
    uint64_t expected;
  } cases[] = {
      {"full forward from closed", -32768, 0.0, 30, 0x3f91111111111111ull},  // 1/60
      {"full forward, again", -32768, 0x1.1111111111111p-6, 30, 0x3fa1111111111111ull},
      {"full back at 60 fps", 32767, 0.25, 60, 0x3fceeeeeeeeeeeefull},
      {"at rest", 0, 0.375, 30, 0x3fd8000000000000ull},
      {"resting noise in the dead zone", 3000, 0.375, 30, 0x3fd8000000000000ull},
      {"opened past full", -32768, 0.99, 30, 0x3ff0000000000000ull},
      {"closed past closed", 32767, 0.01, 30, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeldThrottle(pad, c.raw, Of(c.current), Of(c.fps)).ToBits(), c.expected) << c.what;
  }
}

}  // namespace
