#include "app/run/frame_steps.h"

#include "app/input/control_input.h"
#include "app/input/input_script.h"
#include "app/input/key_queue.h"
#include "app/lessons/lesson_run.h"
#include "app/link/autopilot.h"
#include "app/link/instructor.h"
#include "app/output/frame_capture.h"
#include "app/output/picture_files.h"
#include "app/output/recorder.h"
#include "app/output/trace_writer.h"
#include "app/replay/replay.h"
#include "app/run/frame_outputs.h"
#include "app/shared/error_report.h"
#include "app/shared/host_port.h"
#include "app/shared/run_state.h"
#include "app/status/auto_zoom.h"
#include "app/status/status_run.h"

namespace {

FlightOutcome flight_end = FlightOutcome::kFlown;

// Waits first and reads the window's events afterwards, so a key pressed
// during the wait is read by this frame and shown at its present.  A replay
// may go back to frame 0.
int32_t BeforeFrame(int32_t frame) {
  run.loop_started = true;
  if (ReplayActive()) {
    frame = ReplayBeforeFrame(frame, StatusRefresh, ReportError);
  } else if (run.key_source == KeySource::kWindow) {
    // Skipping a lesson's instructor's flight flies on unpaced.
    if (!LessonSkipping()) PacerWait(run.pacer);
    run.display->pump_events();
  }
  run.frame = frame;
  run.frame_key = -1;
  QueueScriptUpTo(frame);
  AutopilotSetHeld(LessonInstructorFlies(frame) || InstructorStudentFlies());
  if (Error error; !AutopilotBeforeFrame(frame, error)) ReportError(error);
  AutoZoomBeforeFrame(frame);
  return frame;
}

// A live device and the script both count as moves; a device moved in the
// same frame as a key wins, being read later.  A Tab read this frame has
// passed the controls already: only the one who flies now moves them.
void BeforeFlightStep(int32_t frame) {
  for (Error message; InstructorFlies() ? !DropScriptedControls(frame, message)
                                        : !ApplyScriptedControls(frame, message);
       message = Error())
    ReportError(message);
  AutopilotSetHeld(LessonInstructorFlies(frame) || InstructorStudentFlies());
  AutopilotBeforeFlightStep(frame);
  if (!InstructorFlies()) Devices().read_frame(frame);
}

// A frame flown again (a replay jumped back) is written no second time.
// The status line comes last, with the replay's position after the frame.
void AfterFrame(int32_t frame) {
  const bool first_time = frame >= run.frames_recorded;
  if (first_time) {
    WriteFrameOutputs(frame, run.frame_key);
    run.frames_recorded = frame + 1;
  }
  run.frames_done = frame + 1;
  if (ReplayActive()) ReplayAfterFrame(frame);
  StatusAfterFrame(frame, run.frame_key, first_time);
}

// Headless, with no --frames: a script that has nothing left to type ends
// the run, which would otherwise fly on forever.
bool ScriptUsedUp() {
  // An autopilot keeps the flight going (and ends it) itself.
  if (!run.options.headless || run.options.frames > 0 || AutopilotActive()) return false;
  if (!InputScriptUsedUp() || !KeyQueueEmpty()) return false;
  flight_end = FlightOutcome::kScriptUsedUp;
  return true;
}

bool StopRequested() {
  if (System().stop_signal() != 0 || AutopilotStopRequested() || ReplayQuitRequested() ||
      LessonStopRequested())
    return true;
  if (run.key_source == KeySource::kWindow && run.display->close_requested()) return true;
  if (run.options.frames > 0 && run.frames_done >= run.options.frames) return true;
  const int32_t end_frame = InputScriptEndFrame();
  if (end_frame >= 0 && run.frames_done > end_frame) return true;
  if (InputScriptFailed()) {  // told when found
    flight_end = FlightOutcome::kScriptFault;
    return true;
  }
  return ScriptUsedUp();
}

}  // namespace

const FrameHooks kRunFrameHooks = {BeforeFrame, BeforeFlightStep, AfterFrame, StopRequested};

void QueueScriptUpTo(int32_t frame) {
  for (Error message; !InputScriptQueueUpTo(frame, message); message = Error())
    ReportError(message);
}

FlightOutcome FlightStepsOutcome() { return flight_end; }
void FrameStepsReset() { flight_end = FlightOutcome::kFlown; }
