/*
 * Turns a pad's floating-point axes and triggers into integer readings. ReadGamepadAxis chooses
 * the path by the source's kind: a joystick source indexes the pad's axes directly, while a
 * controller source needs the standard layout and numbers the triggers after the four stick axes.
 * No state is kept between calls.
 */
#include "host/web/gamepad_readings.h"

#include <cmath>

namespace {

// Each sign has its own factor, so both ends are reached: -0.5 gives -16384, and 0.5 gives
// 16383.5, which lround takes to 16384.
constexpr double kNegativeTravel = 32768.0;
constexpr double kPositiveTravel = 32767.0;
constexpr int kLeftTrigger = 4;

double Clamp(double value, double low, double high) {
  if (!(value >= low)) return low;  // NaN as well
  return value > high ? high : value;
}

// The standard layout's axes in the controller order leftx, lefty,
// rightx, righty; the triggers after them.
bool ReadControllerAxis(const GamepadReading& pad, int axis, int32_t& raw) {
  if (!pad.standard) return false;
  if (axis >= kLeftTrigger) {
    // Axis 4 reads triggers[0], axis 5 triggers[1].
    raw = TriggerReading(pad.triggers[axis - kLeftTrigger]);
    return true;
  }
  if (axis >= pad.axis_count) return false;
  raw = StickReading(pad.axes[axis]);
  return true;
}

}  // namespace

int32_t StickReading(double value) {
  value = Clamp(value, -1.0, 1.0);
  const double travel = value < 0 ? kNegativeTravel : kPositiveTravel;
  return static_cast<int32_t>(std::lround(value * travel));
}

int32_t TriggerReading(double value) {
  return static_cast<int32_t>(std::lround(Clamp(value, 0.0, 1.0) * kPositiveTravel));
}

// raw is written only when the result is true.
bool ReadGamepadAxis(const GamepadReading& pad, const AxisSource& source, int32_t& raw) {
  switch (source.kind) {
    case AxisKind::kNone:
      return false;
    case AxisKind::kJoystick:
      if (source.index >= pad.axis_count) return false;
      raw = StickReading(pad.axes[source.index]);
      return true;
    case AxisKind::kController:
      return ReadControllerAxis(pad, source.index, raw);
  }
  return false;
}

DeviceMapping DefaultGamepadMapping(const GamepadReading& pad) {
  return pad.standard ? DefaultControllerMapping() : DefaultJoystickMapping();
}
