#include "host/posix/signals.h"

#include <unistd.h>

#include <csignal>

#include "host/posix/stop_signal.h"
#include "host/posix/terminal.h"

namespace {

void OnStopSignal(int signal_number) {
  NoteStopSignal(signal_number);
  if (TerminalIsWaiting()) {
    TerminalRestoreFromSignal();
    _exit(SignalExitStatus(signal_number));
  }
}

}  // namespace

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking read or sleep returns early, so the flag is
  // seen at once.
  action.sa_flags = 0;
  for (int signal_number : kStopSignals) sigaction(signal_number, &action, nullptr);
  // Standard output may be a pipe whose reader has gone: a write to it then
  // fails instead of ending the program before its files are closed.
  signal(SIGPIPE, SIG_IGN);
  // Past a file size limit (ulimit -f) a write fails as on a full disk and
  // is reported, instead of ending the program with the files unclosed.
  signal(SIGXFSZ, SIG_IGN);
}

void BlockStopSignalsInThisThread() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int signal_number : kStopSignals) sigaddset(&stops, signal_number);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}
