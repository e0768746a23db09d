#include "host/posix/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/posix/stop_signal.h"

namespace {

struct termios saved_mode;
volatile sig_atomic_t mode_changed = 0;
volatile sig_atomic_t waiting = 0;

// Non-canonical, no echo, one byte at a time; signals still work (ISIG).
bool EnterKeyMode() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_mode) != 0) return false;
  struct termios key_mode = saved_mode;
  key_mode.c_lflag &= ~(ICANON | ECHO);
  key_mode.c_cc[VMIN] = 1;
  key_mode.c_cc[VTIME] = 0;
  mode_changed = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &key_mode) != 0) {
    mode_changed = 0;
    return false;
  }
  return true;
}

void LeaveKeyMode() {
  if (mode_changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  mode_changed = 0;
}

void EndPromptLine() {
  ssize_t written;
  do {
    written = write(STDOUT_FILENO, "\n", 1);
  } while (written < 0 && errno == EINTR);
}

}  // namespace

int TerminalReadKey() {
  waiting = 1;
  if (StopSignal() != 0) _exit(SignalExitStatus(StopSignal()));
  EnterKeyMode();
  unsigned char byte = 0;
  ssize_t got;
  do {
    got = read(STDIN_FILENO, &byte, 1);
  } while (got < 0 && errno == EINTR);
  LeaveKeyMode();
  waiting = 0;
  // The key is not echoed, but the prompt's line is ended, so that what
  // the program writes next starts on a line of its own.
  if (isatty(STDOUT_FILENO)) EndPromptLine();
  return got == 1 ? byte : -1;
}

bool TerminalKeyWaiting() {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1;
}

bool TerminalIsWaiting() { return waiting != 0; }

void TerminalRestoreFromSignal() {
  if (mode_changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
}
