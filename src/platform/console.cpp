// The console keyboard, routed to where keys come from now: the terminal
// before graphics is on, the window's queue, or the scripted keys.
#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/input_script.h"
#include "platform/key_queue.h"
#include "platform/messages.h"
#include "platform/pictures.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/window.h"

namespace {

constexpr int kWaitSliceMs = 50;

bool TerminalKeyWaiting() {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1;
}

// A blocking read in the window: wait for events until a key arrives; a
// closed window or a signal ends the program as the quit key would.
void WaitForWindowKey() {
  while (KeyQueueEmpty()) {
    if (WindowCloseRequested() || StopSignal() != 0) EndProgram(0);
    WindowWaitEvents(kWaitSliceMs);
  }
}

// Headless, keys come only from the script: a wait it cannot satisfy would
// last forever.
void WaitForScriptedKey() {
  if (!KeyQueueEmpty() || InputScriptQueueNextLine()) return;
  if (!KeyQueueEmpty()) return;
  ReportError("waiting for a key, but the input has no keys left (use --input)");
  EndProgram(1);
}

}  // namespace

bool kbhit() {
  if (run.key_source == KeySource::kTerminal) return TerminalKeyWaiting();
  return !KeyQueueEmpty();
}

// At the terminal, end of input gives -1 (never 'y').
int getch() {
  if (run.key_source == KeySource::kTerminal) return TerminalReadKey();
  if (!run.loop_started && !run.intro_captured) {
    CaptureIntro();
    run.intro_captured = true;
  }
  if (run.key_source == KeySource::kWindow) {
    WaitForWindowKey();
  } else {
    WaitForScriptedKey();
  }
  const uint8_t key = KeyQueuePop();
  SessionKeyRead(key);
  return key;
}

void ConsoleWrite(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void EndProgram(int status) {
  static bool ending = false;
  if (ending) _exit(status);  // a failure while finishing: do not loop
  ending = true;
  status = SessionFinish(status);
  std::fflush(stdout);
  std::exit(status);
}
