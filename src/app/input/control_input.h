// A device, live or replayed from a script, moving a control.
#pragma once

#include <cstdint>

#include "app/input/control_mapping.h"
#include "app/shared/error.h"

// Sets the control to value unless crashed, and records the move.
void MoveControl(Control control, F64 value, int32_t frame);

// What a device's axis last gave its control.
struct DeviceAxisMemory {
  bool read = false;  // the axis has been read once
  uint64_t last = 0;  // the value it gave, as bits
};

// The frame rate the devices' held throttles count their seconds in.
void SetDeviceFrameRate(int frames_per_second);
// One device axis's reading raw, mapped, moving its control: a position
// when it changes (every one at the first reading), a held throttle while
// the stick is off centre.
void MoveControlFromDevice(const ControlMapping& mapping, Control control, int32_t raw,
                           DeviceAxisMemory& memory, int32_t frame);
// A device's frame: every control its mapping maps is moved from the axis
// read_axis(source, raw) reads (false: the device has no such axis).  Each
// host reads its own devices; this loop is the same for all of them.
template <typename ReadAxis>
void MoveMappedControls(const DeviceMapping& mapping, DeviceAxisMemory (&memory)[kControlCount],
                        int32_t frame, ReadAxis read_axis) {
  for (int slot = 0; slot < kControlCount; ++slot) {
    const ControlMapping& control_mapping = mapping.control[slot];
    int32_t raw = 0;
    if (!read_axis(control_mapping.source, raw)) continue;
    MoveControlFromDevice(control_mapping, static_cast<Control>(slot), raw, memory[slot], frame);
  }
}
// Applies the script's control lines up to this frame.  False with a
// message found reading on (see InputScriptQueueUpTo): call again, until
// true, to go on.
bool ApplyScriptedControls(int32_t frame, Error& error);
// Takes them without applying them (someone else has the controls); false
// as above.
bool DropScriptedControls(int32_t frame, Error& error);
