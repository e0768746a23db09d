// SIGINT, SIGTERM and SIGHUP end the program cleanly: the handler only sets
// a flag, which the frame loop and every blocking wait check.  While the
// program waits for a key on the terminal, the handler restores the
// terminal and exits at once instead (nothing else is pending then).  The
// flag itself is in stop_signal.h.
#pragma once

void InstallSignalHandlers();
// Blocks the stop signals in the calling thread, so they reach the frame
// thread and end its waits.
void BlockStopSignalsInThisThread();
