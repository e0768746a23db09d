#include "app/run/run.h"

#include <cstdio>

#include "app/input/control_input.h"
#include "app/input/controls_file.h"
#include "app/input/input_script.h"
#include "app/input/key_queue.h"
#include "app/lessons/lesson_run.h"
#include "app/link/autopilot.h"
#include "app/link/instructor.h"
#include "app/output/frame_capture.h"
#include "app/output/output_paths.h"
#include "app/output/picture_files.h"
#include "app/output/recorder.h"
#include "app/output/trace_writer.h"
#include "app/replay/replay.h"
#include "app/run/airplane_text_file.h"
#include "app/run/frame_outputs.h"
#include "app/run/frame_steps.h"
#include "app/run/key_router.h"
#include "app/shared/error_report.h"
#include "app/shared/run_state.h"
#include "app/shared/standard_streams_console.h"
#include "app/status/auto_zoom.h"
#include "app/status/status_run.h"
#include "sim/control/frame_hooks.h"
#include "sim/control/key_input.h"
#include "sim/control/state.h"
#include "sim/display/device/presenter.h"
#include "sim/loop/main_loop.h"
#include "sim/setup/airplane_text.h"
#include "sim/setup/console_output.h"

namespace {

bool screen_open = false;

// Wraps the chosen presenter: opening graphics opens the output files
// (only then, so a run that ends before, the default airplane declined or
// no display, leaves them as they were),
// switches the keyboard over and puts the first frame's scripted keys in
// the queue, so the intro screen takes the first of them.  When an output
// cannot be opened, the intro's key never comes: the run ends with 1.
bool SessionOpen() {
  const Presenter* screen = run.display->presenter;
  if (screen != nullptr && !screen->open()) return false;
  screen_open = true;
  const bool first_opening = !run.graphics_opened;
  if (first_opening) {
    Error error;
    if (!OpenFrameOutputs(run.options, error)) {
      ReportError(error);
      run.output_failed = true;
    }
  }
  run.graphics_opened = true;
  run.key_source = run.options.headless ? KeySource::kHeadless : KeySource::kWindow;
  // A lesson's recorded instructor's flight passes the intro itself.
  if (Error error; !AutopilotSayHello(ProgramName(), run.options.headless ? 0 : run.options.fps,
                                      !LessonOwnsScript(), error))
    ReportError(error);
  QueueScriptUpTo(0);
  // Flying a recording with another airplane is a question worth asking,
  // so the flight goes on, but not without a word.
  if (Error message; first_opening && InputScriptNamesAnotherAirplane(CurrentAirplane(), message)) {
    ReportError(message);
    ReplayNoteAnotherAirplane();
  }
  StatusShowWaiting();
  return true;
}

void SessionShow(const Page& page, int background_colour) {
  const Presenter* screen = run.display->presenter;
  if (screen_open && screen != nullptr && ReplayShowsFrames() && !LessonSkipping())
    screen->show(page, background_colour);
}

void SessionClose() {
  const Presenter* screen = run.display->presenter;
  if (screen_open && screen != nullptr) screen->close();
  screen_open = false;
  run.key_source = KeySource::kTerminal;
}

const Presenter kSessionPresenter = {SessionOpen, SessionShow, SessionClose};

// The exit statuses of the run layer's ends: 0 as the quit key, 1 when the
// run could not go on, 2 for a fault in what the user gave.
int ExitStatusOf(KeyOutcome outcome) {
  switch (outcome) {
    case KeyOutcome::kNone:
    case KeyOutcome::kStopped:
      return 0;
    case KeyOutcome::kOutputFailed:
    case KeyOutcome::kNoKeysLeft:
      return 1;
    case KeyOutcome::kNoIntroKey:
    case KeyOutcome::kScriptFault:
      return 2;
  }
  return 2;
}

int ExitStatusOf(FlightOutcome outcome) {
  switch (outcome) {
    case FlightOutcome::kFlown:
      return 0;
    case FlightOutcome::kScriptUsedUp:
      return 1;
    case FlightOutcome::kScriptFault:
      return 2;
  }
  return 2;
}

// The ends of the input and of the flight that have something to say, told
// once the simulation has returned (nothing came between).
void TellEnd(KeyOutcome outcome) {
  if (outcome == KeyOutcome::kNoIntroKey)
    ReportError("%s: no key on frame 0 for the intro screen", InputScriptName());
  if (outcome == KeyOutcome::kNoKeysLeft)
    ReportError("waiting for a key, but the input has no keys left (use --input)");
}

void TellEnd(FlightOutcome outcome) {
  if (outcome == FlightOutcome::kScriptUsedUp)
    ReportError(
        "%s: the input ran out at frame %d while the flight goes on (end it with 'q', "
        "--frames or a line 'FRAME:end')",
        InputScriptName(), run.frames_done - 1);
}

// The one place a failed start is told: the error once, then the exit
// status it ends the run with.
int Reported(const Error& error, int status) {
  ReportError(error);
  return status;
}

// Checks the outputs before the run, creating and truncating nothing.
bool CheckOutputs(const Options& options, Error& error) {
  for (const char* path :
       {options.trace_file, options.record_file, options.gif_file, options.status_file}) {
    if (path != nullptr && !CheckOutputPath(path, error)) return false;
  }
  return PicturesPrepare(options.screenshot_file, options.capture_dir, error);
}

// Reads the script and the controls file; 0, or the exit status with the
// error filled.
int LoadInputs(const Options& options, DeviceMapping& mapping, Error& error) {
  if (!LessonRunOpen(options, error)) return 2;
  const char* script = options.replay_file != nullptr ? options.replay_file : options.input_file;
  if (!LessonOwnsScript() && script != nullptr && !InputScriptOpen(script, error)) return 2;
  if (options.replay_file != nullptr && !ReplayOpen(options.fps, error)) return 2;
  if (options.headless && options.input_file != nullptr && !InputScriptHasIntroKey()) {
    Fail(error, "%s: no key on frame 0 for the intro screen", options.input_file);
    return 2;
  }
  if (options.controls_file != nullptr && !ControlsFileLoad(options.controls_file, mapping, error))
    return 2;
  return 0;
}

// Devices are always read in the window; headless only when asked, so a
// scripted run never depends on what is plugged into the machine.  A
// failure is an error only when they were asked for.
bool StartDevices(const Options& options, const DeviceMapping& mapping) {
  // In a replay only its file moves the controls.
  if (options.replay_file != nullptr) return true;
  const bool asked = options.controllers || options.controls_file != nullptr;
  if (!asked && options.headless) return true;
  Error error;
  SetDeviceFrameRate(options.fps);
  if (Devices().open(options.controls_file != nullptr ? &mapping : nullptr, error)) return true;
  ReportError(error);
  return !asked;
}

// The simulation's ports, connected to this run.
// While the instructor flies, the student's stick and throttle keys are
// not typed.
bool KeepStudentKey(uint8_t key) { return !InstructorDropsKey(key); }

void ConnectSimulation() {
  SetKeyInput(&kRoutedKeys);
  SetFrameHooks(&kRunFrameHooks);
  SetPresenter(&kSessionPresenter);
  SetConsoleOutput(&kStandardStreamsConsole);
  SetAirplaneText(&kAirplaneFiles);
}

}  // namespace

int RunOpen(const Options& options, const DisplayPort& display) {
  run = RunState{};
  KeyRouterReset();
  FrameStepsReset();
  run.options = options;
  run.display = &display;
  StatusReset();
  // A student flying a lesson sees the airplane readable from the start.
  AutoZoomSetOn(options.auto_zoom || (options.lesson != nullptr && !options.headless));
  Error error;
  if (!CheckDistinctFiles(options, error)) return Reported(error, 2);
  DeviceMapping mapping;
  if (const int status = LoadInputs(options, mapping, error); status != 0)
    return Reported(error, status);
  if (!CheckOutputs(options, error)) return Reported(error, 1);
  System().watch_stop_requests();
  // The instructor is an autopilot that passes the controls.
  const char* pilot = options.autopilot != nullptr ? options.autopilot : options.instructor;
  if (pilot != nullptr && !AutopilotOpen(pilot, error)) return Reported(error, 1);
  InstructorOpen(options.instructor != nullptr);
  InputScriptSetKeyFilter(options.instructor != nullptr ? KeepStudentKey : nullptr);
  // After the stop requests are heard: finding the devices can take a
  // moment.
  if (!StartDevices(options, mapping)) return 1;
  ConnectSimulation();
  PacerStart(run.pacer, options.headless ? 0 : options.fps);
  return 0;
}

int RunClose(int status) {
  // First: the autopilot sees the end of its input at once.
  status = AutopilotClose(status);
  if (Error error; run.loop_started && !LessonRunClose(error)) ReportError(error);
  // The files are closed first: closing the window may fail with a display
  // that has gone.
  const bool written = CloseFrameOutputs(status == 0);
  // Before the window: closing it ends all of SDL.
  Devices().close();
  SessionClose();
  const int signal_number = System().stop_signal();
  if (status == 0 && signal_number != 0) status = System().stop_exit_status(signal_number);
  if (!written) status = 1;
  return status;
}

void RunReset() {
  AutopilotClose(0);
  Devices().close();
  SessionClose();
  ResetRunState();
  KeyRouterReset();
  FrameStepsReset();
  ReplayClose();
  StatusReset();
  AutoZoomSetOn(false);
  LessonRunReset();
  InstructorClose();
  InputScriptSetKeyFilter(nullptr);
  InputScriptClose();
  KeyQueueClear();
  SetPresenter(nullptr);
}

int SimulationExitStatus(const SimulationResult& result) {
  switch (result.end) {
    case RunEnd::kFlown:
      TellEnd(FlightStepsOutcome());
      return ExitStatusOf(FlightStepsOutcome());
    case RunEnd::kInputEnded:
      TellEnd(KeyInputOutcome());
      return ExitStatusOf(KeyInputOutcome());
    case RunEnd::kStartUpFailed:
      break;
  }
  const ParamsResult& params = result.start_up.params;
  if (params.outcome == ParamsOutcome::kNumberTooLarge) {
    char message[600];
    std::snprintf(message, sizeof message, "%s:%d: number too large for a double\n",
                  params.file != nullptr ? params.file : "(null)", params.line);
    ConsoleWriteError(message);
  }
  // Declining the default airplane, a number too large and no graphics
  // all mean the airplane could not be flown.
  return 1;
}
