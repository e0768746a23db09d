// The browser's gamepads as the run layer's devices, read once a frame: a
// pad that appears is announced and moves every control it maps; one that
// goes is announced and leaves the controls where they are; a mapped axis
// moves its control when its value changes.
#include <cstddef>
#include <cstdio>

#include "app/input/control_input.h"
#include "app/shared/error_report.h"
#include "host/web/gamepad_readings.h"
#include "host/web/web_bridge.h"
#include "host/web/web_hosts.h"

namespace {

// When all entries are taken, a further pad goes unread and is tried again each frame.
constexpr int kMaxPads = 8;
constexpr int kNameSize = 128;

struct Pad {
  int32_t slot = -1;  // -1: this entry is free
  DeviceMapping mapping;
  DeviceAxisMemory memory[kControlCount];
  char name[kNameSize] = {};
};

bool started = false;
bool use_file_mapping = false;
DeviceMapping file_mapping;
Pad pads[kMaxPads];

// position is the pad's place in this frame's snapshot, while slot identifies it from frame to
// frame and is handed back through the reference.
GamepadReading TakeReading(int position, int32_t& slot) {
  GamepadReading reading;
  int32_t standard = 0;
  int32_t axis_count = 0;
  WebGamepadInfo(position, &slot, &standard, &axis_count);
  reading.standard = standard != 0;
  reading.axis_count = WebGamepadAxes(position, reading.axes, kMaxGamepadAxes);
  WebGamepadTriggers(position, reading.triggers);
  return reading;
}

// Asked for slot -1, it finds a free entry.
Pad* FindPad(int32_t slot) {
  for (Pad& pad : pads) {
    if (pad.slot == slot) return &pad;
  }
  return nullptr;
}

// A reused entry is reset whole, so the axis memory of an earlier pad does not reach the new one.
// Returns nullptr when no entry is free.
Pad* Connect(int position, int32_t slot, const GamepadReading& reading) {
  Pad* pad = FindPad(-1);
  if (pad == nullptr) return nullptr;
  *pad = Pad{};
  pad->slot = slot;
  pad->mapping = use_file_mapping ? file_mapping : DefaultGamepadMapping(reading);
  WebGamepadName(position, pad->name, kNameSize);
  ReportError("input device connected: %s", pad->name);
  return pad;
}

void ReadControls(Pad& pad, const GamepadReading& reading, int32_t frame) {
  MoveMappedControls(pad.mapping, pad.memory, frame,
                     [&reading](const AxisSource& source, int32_t& raw) {
                       return ReadGamepadAxis(reading, source, raw);
                     });
}

// Runs after the frame's pads are read, so an entry freed here can go to a newcomer in the next
// frame at the earliest.
void DropMissing(const bool (&seen)[kMaxPads]) {
  for (int k = 0; k < kMaxPads; ++k) {
    if (pads[k].slot < 0 || seen[k]) continue;
    ReportError("input device disconnected: %s", pads[k].name);
    pads[k].slot = -1;
  }
}

bool Open(const DeviceMapping* mapping, Error&) {
  use_file_mapping = mapping != nullptr;
  // Copied, because pads that connect in later frames still need it after Open returns.
  if (use_file_mapping) file_mapping = *mapping;
  // A pad still listed after a Close and a new Open counts as new and is announced again.
  for (Pad& pad : pads) pad.slot = -1;
  started = true;
  return true;
}

void ReadFrame(int32_t frame) {
  if (!started) return;
  bool seen[kMaxPads] = {};
  const int count = WebGamepadSnapshot();
  for (int position = 0; position < count; ++position) {
    int32_t slot = -1;
    const GamepadReading reading = TakeReading(position, slot);
    Pad* pad = FindPad(slot);
    if (pad == nullptr) pad = Connect(position, slot, reading);
    if (pad == nullptr) continue;
    // seen is indexed like pads, so the pointer's distance from the array's start marks the right
    // entry.
    seen[pad - pads] = true;
    ReadControls(*pad, reading, frame);
  }
  DropMissing(seen);
}

void Close() { started = false; }

}  // namespace

const DevicePort kWebDevices = {Open, ReadFrame, Close};
