// Why something failed, carried up to whoever reports it.  A fixed-size
// text, so a failure can be filled in anywhere, the frame loop included,
// without allocating.  A function that can fail returns false and fills one;
// only the top of the run (the orchestrator, main, a host's own device
// messages) prints it.
#pragma once

#include <cstdarg>

struct Error {
  // Only the text's first byte is cleared: an Error made every frame costs
  // nothing until something fails.
  Error() { text[0] = '\0'; }
  // As long as the longest message ReportError prints; a longer one is cut.
  char text[1024];
  // The errno value behind the failure, 0 if there is none.
  int number = 0;
  // Where a further message starts in text, after the end of the first
  // (see FailAlso); 0 when there is none.
  int further = 0;
};

// Formats the message into `error`; always false, so a caller can
// `return Fail(error, ...)`.
[[gnu::format(printf, 2, 3)]] bool Fail(Error& error, const char* format, ...);
bool FailV(Error& error, const char* format, va_list arguments);
// As Fail, then ": " and strerror(number), and keeps `number`.
[[gnu::format(printf, 3, 4)]] bool FailErrno(Error& error, int number, const char* format, ...);
// strerror(number) alone, for a caller that names what failed itself.
bool FailErrno(Error& error, int number);
// A second failure found on the way out of the first (a file that could not
// be closed after its writing failed): kept as a message of its own, told
// after the first.  With no message yet it is the first.
[[gnu::format(printf, 2, 3)]] bool FailAlso(Error& error, const char* format, ...);
// The message beside the first, or nullptr.
const char* FurtherMessage(const Error& error);
// True when error holds a message not told yet.
inline bool HasMessage(const Error& error) { return error.text[0] != '\0'; }
