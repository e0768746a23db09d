// What the autopilot link needs from the operating system: a child process
// started through the shell, with its standard input and output as pipes.
// Filled by a host (host/posix); the lockstep itself is in app/autopilot.
#pragma once

#include <cstddef>

#include "app/shared/error.h"

struct AutopilotPort {
  // Starts "/bin/sh -c command".  False, with error filled, when it could
  // not be started.
  bool (*open)(const char* command, Error& error);
  // Reads what the child wrote, waiting up to timeout_ms (-1: as long as it
  // takes) for at least one byte.  Returns the count, 0 at the end of its
  // output (also when the child ended while something it started holds the
  // output open), kAutopilotReadTimedOut, kAutopilotStopped when a stop
  // signal came while waiting, or -1 on an error.
  long (*read)(char* buffer, size_t size, int timeout_ms);
  // Writes what of data the child's input takes, waiting up to timeout_ms
  // for room in a full pipe.  Returns the count (0 when the wait ran out),
  // kAutopilotStopped when a stop signal came while waiting, or -1 when the
  // child's input was closed.
  long (*write)(const char* data, size_t size, int timeout_ms);
  // The child's exit status once it has ended (128 + N when signal N ended
  // it), waiting up to wait_ms for it; -1 while it runs.
  int (*end_status)(int wait_ms);
  // Closes both pipes and ends the child and everything it started in its
  // process group: a moment to end by itself, then SIGTERM, then SIGKILL
  // for whatever is still there; always waited for.
  void (*close)();
};

constexpr long kAutopilotStopped = -2;
constexpr long kAutopilotReadTimedOut = -3;

void SetAutopilotPort(const AutopilotPort* port);
