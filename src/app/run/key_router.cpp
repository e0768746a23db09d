#include "app/run/key_router.h"

#include "app/input/input_script.h"
#include "app/input/key_queue.h"
#include "app/lessons/lesson_run.h"
#include "app/link/instructor.h"
#include "app/output/frame_capture.h"
#include "app/output/recorder.h"
#include "app/replay/replay.h"
#include "app/shared/error_report.h"
#include "app/shared/host_port.h"
#include "app/shared/run_state.h"
#include "app/status/auto_zoom.h"
#include "app/status/status_run.h"

namespace {

constexpr int kWaitSliceMs = 50;

KeyOutcome input_end = KeyOutcome::kNone;

// Every key the keyboard hands out once graphics is on: recorded, and kept
// as this frame's key for the trace.
void KeyRead(uint8_t key) {
  RecorderKey(run.frame, key);
  if (run.loop_started) run.frame_key = key;
  if (run.loop_started) InstructorKeyRead(key);
}

// A blocking read in the window: wait for events until a key arrives
// (kNone); a closed window or a stop signal ends the run as the quit key
// would.
KeyOutcome WaitForWindowKey() {
  while (KeyQueueEmpty()) {
    if (run.display->close_requested() || System().stop_signal() != 0) return KeyOutcome::kStopped;
    run.display->wait_events(kWaitSliceMs);
  }
  return KeyOutcome::kNone;
}

// Headless, keys come only from the script, and the intro screen takes only
// the keys of frame 0: a wait they cannot satisfy would last forever.  A
// file is checked for such a key before the run; a pipe is not.
KeyOutcome WaitForScriptedKey() {
  if (!KeyQueueEmpty()) return KeyOutcome::kNone;
  // A stop signal ended a wait for a piped script.
  if (System().stop_signal() != 0) return KeyOutcome::kStopped;
  if (InputScriptFailed()) return KeyOutcome::kScriptFault;
  return InputScriptIsOpen() ? KeyOutcome::kNoIntroKey : KeyOutcome::kNoKeysLeft;
}

bool KeyWaiting() {
  if (run.key_source == KeySource::kTerminal) return System().terminal_key_waiting();
  return !KeyQueueEmpty();
}

// At the terminal, end of input gives -1 (never 'y').
int ReadKey() {
  if (run.key_source == KeySource::kTerminal) return System().terminal_read_key();
  if (run.output_failed) {  // reported when it failed
    input_end = KeyOutcome::kOutputFailed;
    return -1;
  }
  if (!run.loop_started && !run.intro_captured) {
    Error error;
    if (!CaptureIntro(error)) ReportError(error);
    run.intro_captured = true;
  }
  // A replay's keys come only from its file; the window's steer the replay.
  const KeyOutcome outcome = run.key_source == KeySource::kWindow && !ReplayActive()
                                 ? WaitForWindowKey()
                                 : WaitForScriptedKey();
  if (outcome != KeyOutcome::kNone) {
    input_end = outcome;
    return -1;
  }
  const uint8_t key = KeyQueuePop();
  KeyRead(key);
  return key;
}

}  // namespace

const KeyInput kRoutedKeys = {KeyWaiting, ReadKey};

KeyOutcome KeyInputOutcome() { return input_end; }
void KeyRouterReset() { input_end = KeyOutcome::kNone; }

void RouteLiveKey(uint8_t key) {
  if (LessonTakesLiveKey(key) || InstructorDropsKey(key)) return;
  if (ReplayActive()) {
    ReplayLiveKey(key);
  } else {
    KeyQueuePush(key);
  }
}

void RouteLiveKeyPair(uint8_t first, uint8_t second) {
  if (LessonTakesLiveKey(first)) return;
  if (ReplayActive()) {
    ReplayLiveKey(first);
    ReplayLiveKey(second);
  } else {
    KeyQueuePushPair(first, second);
  }
}

void RouteAutoZoomToggle() {
  if (ReplayActive()) return;
  AutoZoomSetOn(!AutoZoomOn());
  StatusRefresh();
}
