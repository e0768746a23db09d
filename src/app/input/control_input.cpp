/*
 * Moves the flight controls from two sources, device axes and script lines, both ending in
 * MoveControl, which writes the control's global and records the value's bits. A position axis
 * writes only when its mapped value changes; a held throttle adds a share to the current value
 * each frame.
 */
#include "app/input/control_input.h"

#include "app/input/input_script.h"
#include "app/output/recorder.h"
#include "numeric/constants.h"
#include "sim/control/state.h"

// While crashed the sticks and the throttle stay put, as they do for the
// keyboard's keys; the move is not recorded, so a replay ignores nothing.
void MoveControl(Control control, F64 value, int32_t frame) {
  if (bCrash != 0) return;
  ControlGlobal(control) = value;
  RecorderControl(frame, ControlName(control), value.ToBits());
}

namespace {

F64 device_frame_rate = F64::FromBits(0x403e000000000000ull);  // 30

}  // namespace

void SetDeviceFrameRate(int frames_per_second) {
  // Zero or a negative rate falls back to 30, as HeldThrottle divides by this.
  device_frame_rate = F64FromInt(frames_per_second > 0 ? frames_per_second : 30);
}

void MoveControlFromDevice(const ControlMapping& mapping, Control control, int32_t raw,
                           DeviceAxisMemory& memory, int32_t frame) {
  if (control == Control::kThrottle && mapping.hold > kZero) {
    const F64 current = ControlGlobal(control);
    const F64 moved = HeldThrottle(mapping, raw, current, device_frame_rate);
    if (moved.ToBits() != current.ToBits()) MoveControl(control, moved, frame);
    return;
  }
  const F64 value = MapAxis(mapping, control, raw);
  // Compared with what this axis last gave, not with the global, so a still stick does not undo a
  // move from elsewhere.
  if (memory.read && memory.last == value.ToBits()) return;
  memory.read = true;
  memory.last = value.ToBits();
  MoveControl(control, value, frame);
}

bool ApplyScriptedControls(int32_t frame, Error& error) {
  ScriptControl line;
  while (InputScriptNextControl(frame, line, error)) MoveControl(line.control, line.value, frame);
  // InputScriptNextControl returns false both at the last due line and on a fault; only the
  // message tells them apart, so error must come in empty.
  return !HasMessage(error);
}

bool DropScriptedControls(int32_t frame, Error& error) {
  ScriptControl line;
  while (InputScriptNextControl(frame, line, error)) {
  }
  return !HasMessage(error);
}
