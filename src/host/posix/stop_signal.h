// The stop signal that came (SIGINT, SIGTERM or SIGHUP), kept as a flag the
// signal handler sets and every blocking wait checks.  Below the handlers
// (signals.h) and the terminal, which both read it.
#pragma once

// Called from the signal handler: async-signal-safe.
void NoteStopSignal(int signal_number);
// The signal that asked the program to stop, or 0.
int StopSignal();
// Exit status for a run ended by signal: 0 for SIGINT (like the quit key),
// 128 + the signal's number otherwise.
int SignalExitStatus(int signal_number);
// For tests.
void ClearStopSignal();
