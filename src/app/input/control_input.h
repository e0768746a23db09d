// A device, live or replayed from a script, moving a control.
#pragma once

#include <cstdint>

#include "app/input/control_mapping.h"

// Sets the control to value unless crashed, and records the move.
void MoveControl(Control control, F64 value, int32_t frame);
// Applies the script's control lines up to this frame.
void ApplyScriptedControls(int32_t frame);
// Takes them without applying them (someone else has the controls).
void DropScriptedControls(int32_t frame);
