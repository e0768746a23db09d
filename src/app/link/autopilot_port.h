// What the autopilot link needs from the operating system: a child process
// started through the shell, with its standard input and output as pipes.
// Filled by a host (host/posix); the lockstep itself is in app/autopilot.
#pragma once

#include <cstddef>

struct AutopilotPort {
  // Starts "/bin/sh -c command".  False, with error filled, when it could
  // not be started.
  bool (*start)(const char* command, char* error, size_t error_size);
  // Reads what the child wrote, waiting up to timeout_ms (-1: as long as it
  // takes) for at least one byte.  Returns the count, 0 at the end of its output,
  // kAutopilotReadTimedOut, kAutopilotReadStopped when a stop signal came
  // while waiting, or -1 on an error.
  long (*read)(char* buffer, size_t size, int timeout_ms);
  // Writes all of data to the child's input.  False when the child no
  // longer reads it: its input was closed, or nothing was taken from a full
  // pipe for a long while.
  bool (*write)(const char* data, size_t size);
  // The child's exit status once it has ended (128 + N when signal N ended
  // it), waiting up to wait_ms for it; -1 while it runs.
  int (*end_status)(int wait_ms);
  // Closes both pipes and ends the child: a moment to end by itself, then
  // SIGTERM, then (if it still runs) SIGKILL; always waited for.
  void (*finish)();
};

constexpr long kAutopilotReadStopped = -2;
constexpr long kAutopilotReadTimedOut = -3;

void SetAutopilotPort(const AutopilotPort* port);
