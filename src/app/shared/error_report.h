// Error messages on standard error, prefixed with the program's name.
#pragma once

void SetProgramName(const char* name);
const char* ProgramName();
// "NAME: message\n" on stderr.
[[gnu::format(printf, 1, 2)]] void ReportError(const char* format, ...);
