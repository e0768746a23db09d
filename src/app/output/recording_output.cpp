// The recording as one of the run's per-frame outputs.
#include "app/output/recorder.h"
#include "app/output/recording_header.h"
#include "app/shared/error_report.h"
#include "app/shared/run_state.h"
#include "sim/control/state.h"

namespace {

bool OpenRecording(const Options& options, Error& error) {
  if (options.record_file != nullptr && !RecorderOpen(options.record_file, error)) return false;
  RecorderWriteHeader(ProgramName(), CurrentAirplane());
  return true;
}

// A write error is told when the file closes.
bool EndRecordedFrame(int32_t, int, Error&) {
  RecorderEndFrame();
  return true;
}

// The frame after which a replay of the recording must end: the last one
// flown, unless the quit key ended the run (the recording says so itself)
// or none was flown.
bool CloseRecording(bool, Error& error) {
  return RecorderClose(error, bQuit != 0 || run.frames_done == 0 ? -1 : run.frames_done - 1);
}

}  // namespace

const FrameOutput kRecordingOutput = {OpenRecording, EndRecordedFrame, CloseRecording};
