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
};

struct DeviceMapping {
  ControlMapping control[kControlCount];
};

// The defaults: a joystick (a transmitter in mode 2 seen over USB) and a
// game controller (a gamepad).
DeviceMapping DefaultJoystickMapping();
DeviceMapping DefaultControllerMapping();

// The control value for a raw axis reading.  Sticks: -rate .. +rate with
// the dead zone around the centre; throttle: 0 .. rate, one end of the
// axis travel closed, the other full, the dead zone at the closed end.
F64 MapAxis(const ControlMapping& mapping, Control control, int32_t raw);

// One mapping as a line of the mapping file ("aileron axis 0 invert ...");
// out needs 128 bytes.
void FormatMapping(Control control, const ControlMapping& mapping, char* out, int size);
