#include "app/replay/replay.h"

#include <cstring>

#include "app/input/input_script.h"
#include "app/input/key_queue.h"
#include "app/replay/replay_control.h"
#include "app/shared/host_port.h"
#include "app/shared/run_state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/device/presenter.h"
#include "sim/loop/flight_start.h"

namespace {

constexpr int kWaitSliceMs = 50;

bool active = false;
ReplayControl control;
int32_t shown = -1;  // the frame on the screen
bool start_saved = false;
KeyQueueContents start_keys;
char title[128];
char position[96];

// The run layer's part of the flight's start: the keys waiting (the intro
// took its key already) and the script handed out up to frame 0.
void SaveStart() {
  SaveFlightStart();
  start_keys = KeyQueueSave();
  start_saved = true;
}

// The script is read from its start again and handed out up to frame 0 as
// at the intro; the keys then waiting are those kept.  ReplayOpen made sure
// the file can be read again.
void RestoreStart(void (*tell)(const Error& message)) {
  RestoreFlightStart();
  InputScriptRewind();
  KeyQueueClear();
  for (Error message; !InputScriptQueueUpTo(0, message); message = Error()) tell(message);
  KeyQueueRestore(start_keys);
}

// The status line shows the position too.  After a frame it is formed
// with the frame's figures; between frames (a pause, a new speed) the
// caller's position_changed forms it again.
void ShowTitle(int32_t frames_done, void (*position_changed)()) {
  char text[sizeof position];
  FormatReplayPosition(control, frames_done, text, sizeof text);
  if (std::strcmp(text, position) == 0) return;
  std::memcpy(position, text, sizeof position);
  if (position_changed != nullptr) position_changed();
  if (run.display->set_title == nullptr) return;
  FormatReplayTitle(control, frames_done, title, sizeof title);
  run.display->set_title(title);
}

bool StopNow() {
  return control.quit || System().stop_signal() != 0 || run.display->close_requested();
}

// The pacer runs at the replay's speed; after a pause or a jump it is late
// and starts its deadlines afresh.
void WaitForFrameTime(int32_t frame) {
  if (ReplaySeeking(control, frame)) return;
  run.pacer.period_ns = ReplayFramePeriodNs(control);
  PacerWait(run.pacer);
}

}  // namespace

bool ReplayOpen(int frames_per_second, Error& error) {
  const int32_t length = InputScriptLength();
  if (length < 0)
    return Fail(error, "'%s' cannot be replayed: it can be read only once",
                run.options.replay_file);
  if (length == 0) return Fail(error, "'%s' holds no frame to replay", run.options.replay_file);
  control = ReplayStart(length, frames_per_second);
  active = true;
  shown = -1;
  start_saved = false;
  title[0] = '\0';
  position[0] = '\0';
  return true;
}

bool ReplayActive() { return active; }

const char* ReplayPositionText() { return active && position[0] != '\0' ? position : nullptr; }

int32_t ReplayBeforeFrame(int32_t frame, void (*position_changed)(),
                          void (*tell)(const Error& message)) {
  if (!start_saved && frame == 0) SaveStart();
  WaitForFrameTime(frame);
  run.display->pump_events();
  while (!StopNow()) {
    if (control.restart) {
      control.restart = false;
      RestoreStart(tell);
      frame = 0;
    }
    if (!ReplayHolds(control, frame)) break;
    ShowTitle(shown + 1, position_changed);
    run.display->wait_events(kWaitSliceMs);
  }
  return frame;
}

void ReplayAfterFrame(int32_t frame) {
  shown = frame;
  if (frame == control.target) {
    control.target = -1;
    const Presenter* screen = run.display->presenter;
    if (screen != nullptr) screen->show(GetPage(GetVisualPage()), GetBkColor());
  }
  if (control.target < 0) ShowTitle(frame + 1, nullptr);
}

bool ReplayShowsFrames() { return !active || !ReplaySeeking(control, run.frame); }

bool ReplayQuitRequested() { return active && control.quit; }

void ReplayLiveKey(uint8_t code) { ReplayKey(control, code, shown); }

void ReplayNoteAnotherAirplane() {
  if (active) control.another_airplane = true;
}

void ReplayClose() {
  active = false;
  control = ReplayControl{};
}
