// The console's text on the standard streams: what the user is told on
// standard output, error messages on standard error, each flushed at once.
#pragma once

#include "sim/setup/console_output.h"

extern const ConsoleOutput kStandardStreamsConsole;
