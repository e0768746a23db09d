// What the frame loop asks of the platform around each frame.
#include "control/host.h"

#include "platform/control_moves.h"
#include "platform/device_input.h"
#include "platform/input_script.h"
#include "platform/pictures.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/trace_writer.h"
#include "platform/window.h"

// Waits first and reads the window's events afterwards, so a key pressed
// during the wait is read by this frame and shown at its present.
void HostBeforeFrame(int32_t frame) {
  run.loop_started = true;
  run.frame = frame;
  run.frame_key = -1;
  if (run.key_source == KeySource::kWindow) {
    PacerWait(run.pacer);
    WindowPumpEvents();
  }
  InputScriptQueueUpTo(frame);
}

// A live device and the script both count as moves; a device moved in the
// same frame as a key wins, being read later.
void HostBeforeFlightStep(int32_t frame) {
  ApplyScriptedControls(frame);
  DevicesReadFrame(frame);
}

void HostAfterFrame(int32_t frame) {
  TraceWriteFrame(frame, run.frame_key);
  CaptureFrame(frame);
  run.frames_done = frame + 1;
}

bool HostStopRequested() {
  if (StopSignal() != 0) return true;
  if (run.key_source == KeySource::kWindow && WindowCloseRequested()) return true;
  return run.options.frames > 0 && run.frames_done >= run.options.frames;
}
