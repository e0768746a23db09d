// Provisional console: the keyboard queue only.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>

#include "platform/key_queue.h"

bool kbhit() { return !KeyQueueEmpty(); }

int getch() {
  if (KeyQueueEmpty()) {
    std::fputs("wingsim: waiting for a key, but no key is left to read\n", stderr);
    EndProgram(1);
  }
  return KeyQueuePop();
}

void ConsoleWrite(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void EndProgram(int status) {
  std::fflush(stdout);
  std::exit(status);
}
