#include "platform/session.h"

#include "platform/controls_file.h"
#include "platform/device_input.h"
#include "platform/input_script.h"
#include "platform/key_queue.h"
#include "platform/messages.h"
#include "platform/pictures.h"
#include "platform/presenter.h"
#include "platform/recorder.h"
#include "platform/signals.h"
#include "platform/trace_writer.h"
#include "platform/window.h"

RunState run;

namespace {

const Presenter* screen = &kHeadlessPresenter;
bool screen_open = false;

// Wraps the chosen presenter: opening graphics switches the keyboard over
// and puts the first frame's scripted keys in the queue, so the intro
// screen takes the first of them.
bool SessionOpen() {
  if (!screen->open()) return false;
  screen_open = true;
  run.graphics_opened = true;
  run.key_source = run.options.headless ? KeySource::kHeadless : KeySource::kWindow;
  InputScriptQueueUpTo(0);
  return true;
}

void SessionShow(const Page& page, int background_colour) {
  if (screen_open) screen->show(page, background_colour);
}

void SessionClose() {
  if (screen_open) screen->close();
  screen_open = false;
  run.key_source = KeySource::kTerminal;
}

const Presenter kSessionPresenter = {SessionOpen, SessionShow, SessionClose};

bool OpenOutputs(const Options& options) {
  if (options.trace_file != nullptr && !TraceOpen(options.trace_file)) return false;
  if (options.record_file != nullptr && !RecorderOpen(options.record_file)) return false;
  return PicturesPrepare(options.screenshot_file, options.capture_dir);
}

// Devices are always read in the window; headless only when asked, so a
// scripted run never depends on what is plugged into the machine.  A
// failure is an error only when they were asked for.
bool StartDevices(const Options& options, const DeviceMapping& mapping) {
  const bool asked = options.controllers || options.controls_file != nullptr;
  if (!asked && options.headless) return true;
  char error[512];
  if (DevicesStart(options.controls_file != nullptr ? &mapping : nullptr, error, sizeof error))
    return true;
  ReportError("%s", error);
  return !asked;
}

}  // namespace

int SessionStart(const Options& options) {
  run = RunState{};
  run.options = options;
  if (options.input_file != nullptr) {
    char error[512];
    if (!InputScriptLoad(options.input_file, error, sizeof error)) {
      ReportError("%s", error);
      return 2;
    }
  }
  DeviceMapping mapping;
  if (options.controls_file != nullptr) {
    char error[512];
    if (!ControlsFileLoad(options.controls_file, mapping, error, sizeof error)) {
      ReportError("%s", error);
      return 2;
    }
  }
  if (!OpenOutputs(options)) return 1;
  InstallSignalHandlers();
  // After the handlers: finding the devices can take a moment.
  if (!StartDevices(options, mapping)) return 1;
  screen = options.headless ? &kHeadlessPresenter : &kWindowPresenter;
  SetPresenter(&kSessionPresenter);
  PacerStart(run.pacer, options.headless ? 0 : options.fps);
  return 0;
}

void SessionKeyRead(uint8_t key) {
  RecorderKey(run.frame, key);
  if (run.loop_started) run.frame_key = key;
}

int SessionFinish(int status) {
  // The screenshot is taken from the pages, which outlive the window.
  WriteScreenshot(run.graphics_opened);
  // Before the window: closing it ends all of SDL.
  DevicesFinish();
  SessionClose();
  bool written = PicturesWritten();
  written = RecorderClose() && written;
  written = TraceClose() && written;
  const int signal_number = StopSignal();
  if (status == 0 && signal_number != 0) status = SignalExitStatus(signal_number);
  if (!written) status = 1;
  return status;
}

void SessionReset() {
  DevicesFinish();
  SessionClose();
  run = RunState{};
  InputScriptClear();
  KeyQueueClear();
  ClearStopSignal();
  SetPresenter(&kHeadlessPresenter);
}
