/*
 * Keeps one number in a sig_atomic_t, which a handler can store whole; a later signal replaces an
 * earlier one.
 */
#include "host/posix/stop_signal.h"

#include <csignal>

namespace {

volatile sig_atomic_t stop_signal = 0;

}  // namespace

void NoteStopSignal(int signal_number) { stop_signal = signal_number; }

int StopSignal() { return stop_signal; }

int SignalExitStatus(int signal_number) {
  return signal_number == SIGINT ? 0 : 128 + signal_number;
}

void ClearStopSignal() { stop_signal = 0; }
