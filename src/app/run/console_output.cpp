/*
 * Two fputs-and-flush functions fill the console's function table; fputs adds no newline, so texts
 * bring their own.
 */
#include "app/run/console_output.h"

#include <cstdio>

namespace {

void WriteToOutput(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void WriteToError(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace

const ConsoleOutput kStandardStreamsConsole = {WriteToOutput, WriteToError};
