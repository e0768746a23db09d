// Error messages on standard error, prefixed with the program's name.
#pragma once

#include "app/shared/error.h"

void SetProgramName(const char* name);
const char* ProgramName();
// "NAME: message\n" on stderr.
[[gnu::format(printf, 1, 2)]] void ReportError(const char* format, ...);
// Each message error holds, as above; nothing when it holds none.
void ReportError(const Error& error);
