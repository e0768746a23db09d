#include "app/run/frame_outputs.h"

#include "app/lessons/lesson_run.h"
#include "app/link/autopilot.h"
#include "app/output/frame_capture.h"
#include "app/output/picture_files.h"
#include "app/output/recorder.h"
#include "app/output/trace_writer.h"
#include "app/shared/error_report.h"
#include "app/shared/frame_output.h"
#include "app/status/status_run.h"

namespace {

// The order is the order of closing, so that when several outputs fail at
// the end their messages come in this order: the screenshot (taken from the
// pages, which outlive the window) first, the GIF last, as it is kept only
// when everything before it was written.
const FrameOutput* const kFrameOutputs[] = {
    &kCaptureOutput, &kRecordingOutput,  &kTraceOutput, &kAutopilotLines,
    &kLessonOutput,  &kStatusFileOutput, &kGifOutput,
};

}  // namespace

bool OpenFrameOutputs(const Options& options, Error& error) {
  for (const FrameOutput* output : kFrameOutputs) {
    if (output->open != nullptr && !output->open(options, error)) return false;
  }
  return true;
}

void WriteFrameOutputs(int32_t frame, int key) {
  for (const FrameOutput* output : kFrameOutputs) {
    if (output->after_frame == nullptr) continue;
    Error error;
    if (!output->after_frame(frame, key, error)) ReportError(error);
  }
}

bool CloseFrameOutputs(bool keep) {
  bool written = true;
  for (const FrameOutput* output : kFrameOutputs) {
    if (output->close == nullptr) continue;
    Error error;
    written = output->close(keep && written, error) && written;
    ReportError(error);
  }
  return written;
}
