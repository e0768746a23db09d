#include "host/sdl2/joysticks.h"

#include <SDL.h>

#include <vector>

#include "app/input/control_input.h"
#include "app/shared/error_report.h"

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

struct Device {
  SDL_JoystickID id;
  SDL_Joystick* joystick;
  SDL_GameController* controller;  // null when SDL knows no layout for it
  DeviceMapping mapping;
  DeviceAxisMemory memory[kControlCount];
};

bool started = false;
bool only_virtual = false;
bool use_file_mapping = false;
DeviceMapping file_mapping;
std::vector<Device> devices;
std::vector<SDL_JoystickID> unusable;  // failed to open; not tried again

bool IsOpen(SDL_JoystickID id) {
  for (const Device& device : devices) {
    if (device.id == id) return true;
  }
  for (SDL_JoystickID failed : unusable) {
    if (failed == id) return true;
  }
  return false;
}

void Close(Device& device) {
  if (device.controller != nullptr) {
    SDL_GameControllerClose(device.controller);
  } else {
    SDL_JoystickClose(device.joystick);
  }
}

void Open(int index) {
  Device device{};
  device.id = SDL_JoystickGetDeviceInstanceID(index);
  if (SDL_IsGameController(index)) {
    device.controller = SDL_GameControllerOpen(index);
    if (device.controller != nullptr)
      device.joystick = SDL_GameControllerGetJoystick(device.controller);
  } else {
    device.joystick = SDL_JoystickOpen(index);
  }
  if (device.joystick == nullptr) {
    ReportError("cannot use input device '%s': %s", SDL_JoystickNameForIndex(index),
                SDL_GetError());
    unusable.push_back(device.id);
    return;
  }
  if (use_file_mapping) {
    device.mapping = file_mapping;
  } else {
    device.mapping =
        device.controller != nullptr ? DefaultControllerMapping() : DefaultJoystickMapping();
  }
  ReportError("input device connected: %s", SDL_JoystickName(device.joystick));
  devices.push_back(device);
}

// True when a device was opened.
bool FindNewDevices() {
  const size_t before = devices.size();
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    if (only_virtual && !SDL_JoystickIsVirtual(index)) continue;
    if (!IsOpen(SDL_JoystickGetDeviceInstanceID(index))) Open(index);
  }
  return devices.size() != before;
}

void DropRemovedDevices() {
  for (size_t k = 0; k < devices.size();) {
    if (SDL_JoystickGetAttached(devices[k].joystick)) {
      ++k;
      continue;
    }
    ReportError("input device disconnected: %s", SDL_JoystickName(devices[k].joystick));
    Close(devices[k]);
    devices.erase(devices.begin() + static_cast<long>(k));
  }
}

// False when the device has no such axis.
bool ReadAxis(const Device& device, const AxisSource& source, int32_t& raw) {
  switch (source.kind) {
    case AxisKind::kNone:
      return false;
    case AxisKind::kJoystick:
      if (source.index >= SDL_JoystickNumAxes(device.joystick)) return false;
      raw = SDL_JoystickGetAxis(device.joystick, source.index);
      return true;
    case AxisKind::kController:
      if (device.controller == nullptr) return false;
      raw = SDL_GameControllerGetAxis(device.controller,
                                      static_cast<SDL_GameControllerAxis>(source.index));
      return true;
  }
  return false;
}

void ReadControls(Device& device, int32_t frame) {
  MoveMappedControls(
      device.mapping, device.memory, frame,
      [&device](const AxisSource& source, int32_t& raw) { return ReadAxis(device, source, raw); });
}

}  // namespace

bool DevicesOpen(const DeviceMapping* mapping, Error& error) {
  if (started) return true;
  // The program handles its signals itself; without a window there is no
  // focus, and a transmitter is meant to fly whichever window is in front.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Fail(error, "no joystick input: %s", SDL_GetError());
    return false;
  }
  // The state is polled once per frame; queued events would only pile up
  // where no window drains them.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  use_file_mapping = mapping != nullptr;
  if (use_file_mapping) file_mapping = *mapping;
  devices.reserve(8);
  started = true;
  return true;
}

bool DevicesAreOpen() { return started; }

void DevicesClose() {
  if (!started) return;
  // A window that failed to open ends all of SDL, devices included.
  const bool still_open = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
  if (still_open) {
    for (Device& device : devices) Close(device);
  }
  devices.clear();
  unusable.clear();
  if (still_open) SDL_QuitSubSystem(kSubsystems);
  started = false;
}

void DevicesReadFrame(int32_t frame) {
  if (!started) return;
  SDL_JoystickUpdate();
  DropRemovedDevices();
  // A controller's triggers read 0 until the first update after opening.
  if (FindNewDevices()) SDL_JoystickUpdate();
  for (Device& device : devices) ReadControls(device, frame);
}

void DevicesUseOnlyVirtual(bool only) { only_virtual = only; }

const DevicePort kSdlDevices = {DevicesOpen, DevicesReadFrame, DevicesClose};
