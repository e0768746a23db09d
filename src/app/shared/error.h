// Why something failed, carried up to whoever reports it.  A fixed-size
// text, so a failure can be filled in anywhere, the frame loop included,
// without allocating.  A function that can fail returns false and fills one;
// only the top of the run (the orchestrator, main, a host's own device
// messages) prints it.
#pragma once

#include <cstdarg>

struct Error {
  // As long as the longest message ReportError prints; a longer one is cut.
  char text[1024] = "";
  // The errno value behind the failure, 0 if there is none.
  int number = 0;
};

// Formats the message into `error`; always false, so a caller can
// `return Fail(error, ...)`.
[[gnu::format(printf, 2, 3)]] bool Fail(Error& error, const char* format, ...);
bool FailV(Error& error, const char* format, va_list arguments);
// As Fail, then ": " and strerror(number), and keeps `number`.
[[gnu::format(printf, 3, 4)]] bool FailErrno(Error& error, int number, const char* format, ...);
// strerror(number) alone, for a caller that names what failed itself.
bool FailErrno(Error& error, int number);
