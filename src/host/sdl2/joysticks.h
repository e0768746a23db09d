// Joysticks and game controllers (SDL2), read once per frame: devices
// plugged in or out are found while flying, and every axis mapped to a
// control moves it when its value changes.  Uses only SDL's joystick
// subsystem, so it works with and without the window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/input/control_mapping.h"
#include "app/shared/error.h"
#include "app/shared/host_port.h"

// Starts SDL's joystick and game-controller subsystems.  mapping: the
// mapping file's, for every device; nullptr for the defaults by kind.
// False with SDL's reason in error.
bool DevicesOpen(const DeviceMapping* mapping, Error& error);
bool DevicesAreOpen();
// Closes every device and the subsystems; nothing when not started.
void DevicesClose();
// Takes the devices' state now: opens new devices, drops removed ones, and
// moves each control whose mapped value changed (a new device moves all it
// maps).
void DevicesReadFrame(int32_t frame);
// For tests: only SDL's virtual devices count, whatever is plugged in.
void DevicesUseOnlyVirtual(bool only);

// The joysticks and game controllers, as the run layer's devices.
extern const DevicePort kSdlDevices;

// --list-controllers: the devices found, their axes with the values now,
// and the mapping each gets (the file's when controls_file is given), on
// standard output.  Returns the exit status.
int ListControllers(const char* controls_file);
