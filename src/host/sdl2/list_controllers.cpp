// --list-controllers: what a user needs to write a mapping file.
#include <SDL.h>

#include <cstdio>

#include "app/input/controls_file.h"
#include "app/shared/error_report.h"
#include "host/sdl2/joysticks.h"

namespace {

void PrintJoystickAxes(SDL_Joystick* joystick) {
  const int count = SDL_JoystickNumAxes(joystick);
  std::printf("  joystick axes (%d):", count);
  for (int axis = 0; axis < count; ++axis)
    std::printf(" %d=%d", axis, SDL_JoystickGetAxis(joystick, axis));
  std::printf("\n");
}

void PrintControllerAxes(SDL_GameController* controller) {
  std::printf("  controller axes:");
  for (int axis = 0; axis < kControllerAxisCount; ++axis) {
    std::printf(" %s=%d", ControllerAxisName(axis),
                SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)));
  }
  std::printf("\n");
}

void PrintMapping(const DeviceMapping& mapping, const char* origin) {
  std::printf("  mapping (%s):\n", origin);
  for (int slot = 0; slot < kControlCount; ++slot) {
    char line[160];
    FormatMapping(static_cast<Control>(slot), mapping.control[slot], line, sizeof line);
    std::printf("    %s\n", line);
  }
}

// Opens the device itself, prints it and closes it again, so one that fails to open does not stop
// the listing. A controller that cannot be opened as one is tried as a plain joystick, and then
// gets the joystick default mapping.
void PrintDevice(int index, const DeviceMapping* file_mapping, const char* controls_file) {
  const bool is_controller = SDL_IsGameController(index);
  std::printf("%d: %s (%s)\n", index, SDL_JoystickNameForIndex(index),
              is_controller ? "game controller" : "joystick");
  SDL_GameController* controller = is_controller ? SDL_GameControllerOpen(index) : nullptr;
  SDL_Joystick* joystick =
      controller != nullptr ? SDL_GameControllerGetJoystick(controller) : SDL_JoystickOpen(index);
  if (joystick == nullptr) {
    std::printf("  cannot be opened: %s\n", SDL_GetError());
    return;
  }
  // Axis values come from SDL's last update: without one after opening, a controller's triggers
  // would print as 0.
  SDL_JoystickUpdate();
  PrintJoystickAxes(joystick);
  if (controller != nullptr) PrintControllerAxes(controller);
  if (file_mapping != nullptr) {
    PrintMapping(*file_mapping, controls_file);
  } else {
    PrintMapping(controller != nullptr ? DefaultControllerMapping() : DefaultJoystickMapping(),
                 "default");
  }
  // One open, one close: a joystick got from a controller belongs to it and goes with it.
  if (controller != nullptr) {
    SDL_GameControllerClose(controller);
  } else {
    SDL_JoystickClose(joystick);
  }
}

}  // namespace

// The mapping file is read before SDL starts, so a bad one returns 2 with nothing to shut down; 1
// means SDL did not start.
int ListControllers(const char* controls_file) {
  Error error;
  DeviceMapping file_mapping;
  if (controls_file != nullptr && !ControlsFileLoad(controls_file, file_mapping, error)) {
    ReportError("%s", error.text);
    return 2;
  }
  // Only the subsystems are wanted here. The mapping can be null because PrintDevice is handed the
  // file's directly and DevicesReadFrame, which would apply it, is not called.
  if (!DevicesOpen(nullptr, error)) {
    ReportError("%s", error.text);
    return 1;
  }
  const int count = SDL_NumJoysticks();
  if (count == 0) std::printf("No joystick or game controller found.\n");
  for (int index = 0; index < count; ++index)
    PrintDevice(index, controls_file != nullptr ? &file_mapping : nullptr, controls_file);
  DevicesClose();
  return 0;
}
