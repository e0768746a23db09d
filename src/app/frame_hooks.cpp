#include "app/frame_hooks.h"

#include "app/control_input.h"
#include "app/frame_capture.h"
#include "app/gif_writer.h"
#include "app/host_port.h"
#include "app/input_script.h"
#include "app/replay.h"
#include "app/run_state.h"
#include "app/trace_writer.h"

namespace {

// Waits first and reads the window's events afterwards, so a key pressed
// during the wait is read by this frame and shown at its present.  A replay
// may go back to frame 0.
int32_t BeforeFrame(int32_t frame) {
  run.loop_started = true;
  if (ReplayActive()) {
    frame = ReplayBeforeFrame(frame);
  } else if (run.key_source == KeySource::kWindow) {
    PacerWait(run.pacer);
    run.display->pump_events();
  }
  run.frame = frame;
  run.frame_key = -1;
  InputScriptQueueUpTo(frame);
  return frame;
}

// A live device and the script both count as moves; a device moved in the
// same frame as a key wins, being read later.
void BeforeFlightStep(int32_t frame) {
  ApplyScriptedControls(frame);
  Devices().read_frame(frame);
}

// A frame flown again (a replay jumped back) is written no second time.
void AfterFrame(int32_t frame) {
  if (frame >= run.frames_recorded) {
    TraceWriteFrame(frame, run.frame_key);
    CaptureFrame(frame);
    GifWriteFrame();
    run.frames_recorded = frame + 1;
  }
  run.frames_done = frame + 1;
  if (ReplayActive()) ReplayAfterFrame(frame);
}

bool StopRequested() {
  if (System().stop_signal() != 0 || ReplayQuitRequested()) return true;
  if (run.key_source == KeySource::kWindow && run.display->close_requested()) return true;
  return run.options.frames > 0 && run.frames_done >= run.options.frames;
}

}  // namespace

const FrameHooks kRunFrameHooks = {BeforeFrame, BeforeFlightStep, AfterFrame, StopRequested};
