#include "app/input/control_mapping.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "numeric/constants.h"
#include "numeric/text_chars.h"
#include "sim/control/state.h"

namespace {

constexpr const char* kControlNames[kControlCount] = {"aileron", "elevator", "throttle"};
constexpr const char* kControllerAxisNames[kControllerAxisCount] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr int kRightX = 2;
constexpr int kRightY = 3;
constexpr int kLeftY = 1;

constexpr F64 kHalf = F64::FromBits(0x3fe0000000000000ull);
constexpr F64 kGamepadDeadZone = F64::FromBits(0x3fb999999999999aull);  // 0.1
constexpr F64 kGamepadHold = F64::FromBits(0x3fe0000000000000ull);      // 0.5 a second
constexpr int32_t kAxisLow = -32768;
constexpr int32_t kAxisHigh = 32767;

// The reading as -1 .. +1, both ends exact.  A trigger's travel 0 .. 32767
// is spread over the same range, so it can drive a stick as well.
F64 Normalise(const AxisSource& source, int32_t raw) {
  if (source.kind == AxisKind::kController && IsControllerTrigger(source.index)) {
    if (raw < 0) raw = 0;
    return F64FromInt(2 * raw - kAxisHigh) / F64FromInt(kAxisHigh);
  }
  if (raw < kAxisLow) raw = kAxisLow;
  if (raw > kAxisHigh) raw = kAxisHigh;
  return F64FromInt(raw) / F64FromInt(raw < 0 ? -kAxisLow : kAxisHigh);
}

// A travel 0 .. 1 through the dead zone and the expo curve, kept within
// 0 .. 1 so that full travel gives exactly the rate.
F64 Shape(const ControlMapping& mapping, F64 travel) {
  if (!(travel > mapping.dead_zone)) return kZero;
  travel = (travel - mapping.dead_zone) / (kOne - mapping.dead_zone);
  travel = (kOne - mapping.expo) * travel + mapping.expo * (travel * travel * travel);
  if (travel > kOne) travel = kOne;
  return travel * mapping.rate;
}

ControlMapping Mapped(AxisKind kind, int index, bool invert, F64 dead_zone) {
  ControlMapping mapping;
  mapping.source = AxisSource{kind, index};
  mapping.invert = invert;
  mapping.dead_zone = dead_zone;
  return mapping;
}

void AppendNumber(char* out, int size, const char* word, F64 value, F64 unset) {
  if (value == unset) return;
  // Only for showing a mapping to the user: the values came from decimals
  // in a file, and 15 digits give those decimals back.
  const size_t used = std::strlen(out);
  std::snprintf(out + used, static_cast<size_t>(size) - used, " %s %.15g", word,
                std::bit_cast<double>(value.ToBits()));
}

}  // namespace

const char* ControlName(Control control) { return kControlNames[static_cast<int>(control)]; }

bool ControlFromName(const char* begin, const char* end, Control& control) {
  for (int k = 0; k < kControlCount; ++k) {
    if (SameWord(begin, end, kControlNames[k])) {
      control = static_cast<Control>(k);
      return true;
    }
  }
  return false;
}

F64& ControlGlobal(Control control) {
  switch (control) {
    case Control::kAileron:
      return fStickXPos;
    case Control::kElevator:
      return fStickYPos;
    case Control::kThrottle:
      break;
  }
  return fEnginePower;
}

const char* ControllerAxisName(int axis) { return kControllerAxisNames[axis]; }

int ControllerAxisFromName(const char* begin, const char* end) {
  for (int k = 0; k < kControllerAxisCount; ++k) {
    if (SameWord(begin, end, kControllerAxisNames[k])) return k;
  }
  return -1;
}

bool IsControllerTrigger(int axis) { return axis >= 4; }

// Joystick axes follow the convention of flight sticks and gamepads: right
// and forward are the negative-to-positive X and positive-to-negative Y.
// Axis 2 is the throttle, closed at its low end.
DeviceMapping DefaultJoystickMapping() {
  DeviceMapping mapping;
  mapping.control[0] = Mapped(AxisKind::kJoystick, 0, true, kZero);
  mapping.control[1] = Mapped(AxisKind::kJoystick, 1, true, kZero);
  mapping.control[2] = Mapped(AxisKind::kJoystick, 2, false, kZero);
  return mapping;
}

// A gamepad's sticks spring back and rest a little off centre: the dead
// zone keeps a stick at rest from moving the control.  So that the
// throttle stays where it is put, the left stick moves it while pushed
// (forward opens) and leaves it when let go.
DeviceMapping DefaultControllerMapping() {
  DeviceMapping mapping;
  mapping.control[0] = Mapped(AxisKind::kController, kRightX, true, kGamepadDeadZone);
  mapping.control[1] = Mapped(AxisKind::kController, kRightY, true, kGamepadDeadZone);
  mapping.control[2] = Mapped(AxisKind::kController, kLeftY, true, kGamepadDeadZone);
  mapping.control[2].hold = kGamepadHold;
  return mapping;
}

F64 MapAxis(const ControlMapping& mapping, Control control, int32_t raw) {
  F64 position = Normalise(mapping.source, raw);
  if (mapping.invert) position = -position;
  if (control == Control::kThrottle) return Shape(mapping, (position + kOne) * kHalf);
  // 0 - v rather than -v: a stick at rest is +0, never -0.
  if (position < kZero) return kZero - Shape(mapping, -position);
  return Shape(mapping, position);
}

F64 HeldThrottle(const ControlMapping& mapping, int32_t raw, F64 current, F64 frames_per_second) {
  ControlMapping stick = mapping;
  stick.rate = kOne;
  const F64 deflection = MapAxis(stick, Control::kAileron, raw);
  F64 moved = current + deflection * mapping.hold / frames_per_second;
  if (!(moved > kZero)) moved = kZero;  // NaN as well
  if (moved > kOne) moved = kOne;
  return moved;
}

void FormatMapping(Control control, const ControlMapping& mapping, char* out, int size) {
  const AxisSource& source = mapping.source;
  if (source.kind == AxisKind::kNone) {
    std::snprintf(out, static_cast<size_t>(size), "# %s not mapped", ControlName(control));
    return;
  }
  if (source.kind == AxisKind::kJoystick) {
    std::snprintf(out, static_cast<size_t>(size), "%s axis %d", ControlName(control), source.index);
  } else {
    std::snprintf(out, static_cast<size_t>(size), "%s axis %s", ControlName(control),
                  ControllerAxisName(source.index));
  }
  if (mapping.invert) {
    const size_t used = std::strlen(out);
    std::snprintf(out + used, static_cast<size_t>(size) - used, " invert");
  }
  const ControlMapping plain;
  AppendNumber(out, size, "deadzone", mapping.dead_zone, plain.dead_zone);
  AppendNumber(out, size, "expo", mapping.expo, plain.expo);
  AppendNumber(out, size, "rate", mapping.rate, plain.rate);
  AppendNumber(out, size, "hold", mapping.hold, plain.hold);
}
