/*
 * Holds the run's shared state, given a quiet display from startup on.
 */
#include "app/shared/run_state.h"

namespace {

void NoEvents() {}
void NoEventsToWait(int) {}
bool NeverClosed() { return false; }

// Before RunOpen: the pictures stay in memory.
const DisplayPort kNoDisplay = {nullptr,     false,   NoEvents, NoEventsToWait,
                                NeverClosed, nullptr, nullptr};

}  // namespace

RunState run = [] {
  RunState initial;
  initial.display = &kNoDisplay;
  return initial;
}();

void ResetRunState() {
  run = RunState{};
  // A fresh RunState has a null display, so the quiet one is put back.
  run.display = &kNoDisplay;
}
