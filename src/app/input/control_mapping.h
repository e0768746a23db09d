// How a device axis moves one of the three flight controls: which axis,
// inverted or not, a dead zone, an expo curve and a rate.  The arithmetic is
// done in F64, so a given axis reading gives the same control value, bit for
// bit, in both programs.
#pragma once

#include <cstdint>

#include "numeric/number.h"

enum class Control { kAileron, kElevator, kThrottle };
constexpr int kControlCount = 3;

// "aileron", "elevator", "throttle".
const char* ControlName(Control control);
// The control named by the text [begin, end); false for any other text.
bool ControlFromName(const char* begin, const char* end, Control& control);
// The global a control moves: fStickXPos, fStickYPos, fEnginePower.
F64& ControlGlobal(Control control);

enum class AxisKind {
  kNone,        // the control is not moved by a device
  kJoystick,    // a raw joystick axis by number, -32768..32767
  kController,  // a game-controller axis by name (SDL's standard layout)
};

// The game-controller axes, in SDL_GameControllerAxis order.
constexpr int kControllerAxisCount = 6;
const char* ControllerAxisName(int axis);
// -1 when the text names no controller axis.
int ControllerAxisFromName(const char* begin, const char* end);
// The triggers rest at 0 and travel to 32767.
bool IsControllerTrigger(int axis);

struct AxisSource {
  AxisKind kind = AxisKind::kNone;
  int index = 0;  // joystick axis number or controller axis
};

struct ControlMapping {
  AxisSource source;
  bool invert = false;
  F64 dead_zone = F64::FromBits(0);                 // 0 <= dead_zone < 1
  F64 expo = F64::FromBits(0);                      // 0 <= expo <= 1
  F64 rate = F64::FromBits(0x3ff0000000000000ull);  // 1.0; 0 < rate <= 2 (throttle: <= 1)
  // Throttle only: above 0, the axis is a stick that moves the throttle by
  // up to hold a second while off centre and leaves it when let go; 0: the
  // axis's position is the throttle.
  F64 hold = F64::FromBits(0);
};

struct DeviceMapping {
  ControlMapping control[kControlCount];
};

// The defaults: a joystick (a transmitter in mode 2 seen over USB) and a
// game controller (a gamepad, whose left stick holds the throttle).
DeviceMapping DefaultJoystickMapping();
DeviceMapping DefaultControllerMapping();

// The control value for a raw axis reading.  Sticks: -rate .. +rate with
// the dead zone around the centre; throttle: 0 .. rate, one end of the
// axis travel closed, the other full, the dead zone at the closed end.
F64 MapAxis(const ControlMapping& mapping, Control control, int32_t raw);

// A held throttle (hold above 0): current moved by one frame's share
// (frames_per_second) of the stick's deflection times hold, within 0 .. 1.
// The deflection is the reading as a stick's: inverted, dead zone, expo.
F64 HeldThrottle(const ControlMapping& mapping, int32_t raw, F64 current, F64 frames_per_second);

// One mapping as a line of the mapping file ("aileron axis 0 invert ...");
// out needs 128 bytes.
void FormatMapping(Control control, const ControlMapping& mapping, char* out, int size);
