// The mapping file named by --controls: one line per control,
//   CONTROL axis AXIS [invert] [deadzone D] [expo E] [rate R]
// CONTROL is aileron, elevator or throttle; AXIS a joystick axis number
// (as --list-controllers shows it) or a game-controller axis name (leftx,
// lefty, rightx, righty, lefttrigger, righttrigger).  '#' starts a comment;
// blank lines are skipped.  Controls the file does not name are not moved
// by any device.
#pragma once

#include <cstddef>

#include "app/input/control_mapping.h"
#include "app/shared/error.h"

// Parses a mapping text; name is used in error messages.  On failure error
// holds "NAME:LINE: message".
bool ControlsFileParse(const char* name, const char* text, size_t length, DeviceMapping& mapping,
                       Error& error);
// Reads and parses a mapping file.
bool ControlsFileLoad(const char* path, DeviceMapping& mapping, Error& error);
