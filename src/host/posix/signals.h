// SIGINT, SIGTERM and SIGHUP end the program cleanly: the handler only sets
// a flag, which the frame loop and every blocking wait check.  While the
// program waits for a key on the terminal, the handler restores the
// terminal and exits at once instead (nothing else is pending then).
#pragma once

void InstallSignalHandlers();
// Blocks the stop signals in the calling thread, so they reach the frame
// thread and end its waits.
void BlockStopSignalsInThisThread();
// The signal that asked the program to stop, or 0.
int StopSignal();
// Exit status for a run ended by signal: 0 for SIGINT (like the quit key),
// 128 + the signal's number otherwise.
int SignalExitStatus(int signal_number);
// For tests.
void ClearStopSignal();
