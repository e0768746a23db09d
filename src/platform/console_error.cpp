/*
 * Writes error text to stderr and flushes it at once.
 */
#include <cstdio>

#include "platform/console.h"

void ConsoleWriteError(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}
