// The console's text on the standard streams: what the user is told on
// standard output, error messages on standard error, each flushed at once.
#pragma once

#include "sim/setup/console_output.h"

extern const ConsoleOutput kStandardStreamsConsole;

// True when the console's last text on standard output (a question) did
// not end its line; the run layer's own lines then start on a new one.
bool ConsoleOutputMidLine();
void ConsoleOutputLineEnded();
