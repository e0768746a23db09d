// Text for the user: the start-up question and start-up failures.  A port:
// the run layer writes it to standard output and standard error.
#pragma once

struct ConsoleOutput {
  void (*write)(const char* text);        // shown to the user, flushed
  void (*write_error)(const char* text);  // an error message, flushed
};

// nullptr: the text goes nowhere.
void SetConsoleOutput(const ConsoleOutput* output);

void ConsoleWrite(const char* text);
void ConsoleWriteError(const char* text);
