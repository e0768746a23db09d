// The autopilot's child process on POSIX systems.
#pragma once

#include "app/autopilot_port.h"

extern const AutopilotPort kPosixAutopilotPort;
