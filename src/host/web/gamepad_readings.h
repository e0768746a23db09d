// A gamepad as the browser reports it, read the way the desktop reads a
// joystick or a game controller: the browser's -1 .. 1 axes and 0 .. 1
// triggers become the raw readings the mapping arithmetic takes, so a
// mapping file means the same on both.  Pure: no browser in here.
#pragma once

#include <cstdint>

#include "app/input/control_mapping.h"

constexpr int kMaxGamepadAxes = 16;

struct GamepadReading {
  bool standard = false;  // the browser's standard layout: a game controller
  int axis_count = 0;
  double axes[kMaxGamepadAxes] = {};
  double triggers[2] = {};  // left, right; standard layout only
};

// Sticks: -1 .. 1 to -32768 .. 32767, both ends exact.
int32_t StickReading(double value);
// Triggers: 0 .. 1 to 0 .. 32767.
int32_t TriggerReading(double value);
// The raw reading of source; false when the pad has no such axis.
bool ReadGamepadAxis(const GamepadReading& pad, const AxisSource& source, int32_t& raw);
// The mapping a pad gets without a mapping file.
DeviceMapping DefaultGamepadMapping(const GamepadReading& pad);
