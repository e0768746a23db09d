/*
 * Writes console text to stdout or stderr and remembers whether stdout was left mid-line.
 */
#include "app/shared/standard_streams_console.h"

#include <cstdio>
#include <cstring>

namespace {

bool mid_line = false;

// An empty text has no last character to test, so mid_line stays as it was.
void WriteToOutput(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
  const size_t length = std::strlen(text);
  if (length > 0) mid_line = text[length - 1] != '\n';
}

void WriteToError(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace

const ConsoleOutput kStandardStreamsConsole = {WriteToOutput, WriteToError};

bool ConsoleOutputMidLine() { return mid_line; }
void ConsoleOutputLineEnded() { mid_line = false; }
