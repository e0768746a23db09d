// The autopilot's child process on POSIX systems.
#pragma once

#include "app/link/autopilot_port.h"

extern const AutopilotPort kPosixAutopilotPort;

// With share, the program's frame thread is pinned to the CPU it runs on
// when the autopilot starts, and the autopilot with it: the two take turns,
// and a turn handed over on one CPU costs a fraction of one across CPUs.
void AutopilotShareOneCpu(bool share);
