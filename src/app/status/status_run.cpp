#include "app/status/status_run.h"

#include <cstring>

#include "app/lessons/lesson_run.h"
#include "app/link/instructor.h"
#include "app/output/output_file.h"
#include "app/replay/replay.h"
#include "app/shared/host_port.h"
#include "app/shared/run_state.h"
#include "app/status/auto_zoom.h"
#include "app/status/status_measure.h"
#include "sim/control/state.h"

namespace {

OutputFile out;
StatusLine status;
StatusFigures figures;  // the last measured
bool flown = false;
char lesson[kStatusRowSize];
char flier[kStatusRowSize];
bool show_pending = false;

bool Shown() { return run.display->show_status != nullptr && !run.options.no_status; }

// A replay flying unseen toward a jump's frame, or a lesson skipping its
// instructor's flight, shows its line when it gets there.
void Show(bool changed) {
  show_pending = show_pending || changed;
  if (!show_pending || !ReplayShowsFrames() || LessonSkipping() || !Shown()) return;
  run.display->show_status(status);
  show_pending = false;
}

bool Update() {
  StatusInputs inputs;
  inputs.figures = figures;
  inputs.replay = ReplayPositionText();
  inputs.lesson = LessonStatusText(lesson, sizeof lesson) > 0 ? lesson : nullptr;
  inputs.flier = InstructorStatusText(flier, sizeof flier) > 0 ? flier : nullptr;
  inputs.auto_zoom = AutoZoomOn();
  return StatusUpdate(status, inputs);
}

void WriteLine() {
  if (!OutputFileIsOpen(out)) return;
  const size_t length = std::strlen(status.line);
  char* space = OutputFileSpace(out, length + 1);
  std::memcpy(space, status.line, length);
  space[length] = '\n';
  OutputFileCommit(out, length + 1);
}

}  // namespace

bool StatusOpen(const char* path, Error& error) { return OutputFileOpen(out, path, error); }

void StatusShowWaiting() {
  figures = StatusFigures{};
  Show(Update());
}

void StatusAfterFrame(int32_t frame, int key, bool write_file) {
  // Frame 0 starts the flight afresh, also when a replay flies it again.
  if (frame == 0) flown = false;
  const bool reset = key == 'i' || key == 'I';
  const FlightPhase phase = NextPhase(flown, bCrash != 0, AirplaneInAir(), reset);
  figures = MeasureStatus(phase, run.options.fps);
  Show(Update());
  if (write_file) WriteLine();
}

void StatusRefresh() { Show(Update()); }

bool StatusClose(Error& error) { return !OutputFileIsOpen(out) || OutputFileClose(out, error); }

void StatusReset() {
  // A file still open here belongs to a run that was never finished (a
  // test's): it is let go without a word.
  Error ignored;
  if (OutputFileIsOpen(out)) OutputFileClose(out, ignored);
  status = StatusLine{};
  figures = StatusFigures{};
  flown = false;
  show_pending = false;
}

const StatusLine& CurrentStatus() { return status; }

namespace {

bool OpenStatusFile(const Options& options, Error& error) {
  return options.status_file == nullptr || StatusOpen(options.status_file, error);
}

bool CloseStatusFile(bool, Error& error) { return StatusClose(error); }

}  // namespace

// Its lines are written by StatusAfterFrame, every frame, also those a
// replay flies again.
const FrameOutput kStatusFileOutput = {OpenStatusFile, nullptr, CloseStatusFile};
