// The autopilot's child process on POSIX systems.
#pragma once

#include "app/link/autopilot_port.h"

extern const AutopilotPort kPosixAutopilotPort;
