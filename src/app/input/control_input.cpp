#include "app/input/control_input.h"

#include "app/input/input_script.h"
#include "app/output/recorder.h"
#include "sim/control/state.h"

// While crashed the sticks and the throttle stay put, as they do for the
// keyboard's keys; the move is not recorded, so a replay ignores nothing.
void MoveControl(Control control, F64 value, int32_t frame) {
  if (bCrash != 0) return;
  ControlGlobal(control) = value;
  RecorderControl(frame, ControlName(control), value.ToBits());
}

void ApplyScriptedControls(int32_t frame) {
  ScriptControl line;
  while (InputScriptNextControl(frame, line)) MoveControl(line.control, line.value, frame);
}

void DropScriptedControls(int32_t frame) {
  ScriptControl line;
  while (InputScriptNextControl(frame, line)) {
  }
}
