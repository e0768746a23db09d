/*
 * Prints failures on standard error behind the program's name; an Error's text goes through "%s",
 * so a percent sign in it is not taken as a format.
 */
#include "app/shared/error_report.h"

#include <cstdarg>
#include <cstdio>

namespace {

const char* program_name = "wingsim";

}  // namespace

void SetProgramName(const char* name) { program_name = name; }
const char* ProgramName() { return program_name; }

void ReportError(const char* format, ...) {
  char message[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  // Buffered standard output goes out first, so the message appears after what was printed before
  // it.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", program_name, message);
}

void ReportError(const Error& error) {
  if (!HasMessage(error)) return;
  ReportError("%s", error.text);
  if (const char* further = FurtherMessage(error); further != nullptr) ReportError("%s", further);
}
