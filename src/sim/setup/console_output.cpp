/*
 * Passes user text to the installed output; a discarding one stands in before SetConsoleOutput or
 * after nullptr, so writing needs no null test.
 */
#include "sim/setup/console_output.h"

namespace {

void Discard(const char*) {}

const ConsoleOutput kNoConsole = {Discard, Discard};
const ConsoleOutput* console = &kNoConsole;

}  // namespace

void SetConsoleOutput(const ConsoleOutput* output) {
  console = output != nullptr ? output : &kNoConsole;
}

void ConsoleWrite(const char* text) { console->write(text); }
void ConsoleWriteError(const char* text) { console->write_error(text); }
