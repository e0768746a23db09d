#include "app/output/frame_capture.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/output/output_paths.h"
#include "app/output/picture_files.h"
#include "app/shared/error_report.h"
#include "app/shared/host_port.h"
#include "app/shared/run_state.h"
#include "sim/display/device/graphics.h"

namespace {

const char* screenshot_path = nullptr;
const char* capture_path = nullptr;
bool all_written = true;

// The screenshot replaces its file only once it is complete: until then
// the file keeps what it held.  The captured pictures are written in place:
// they are this run's own, one a frame, and a rename each would cost a
// good part of a frame.
bool WritePicture(const char* path, bool whole_or_nothing, Error& error) {
  Replacement replacement;
  if (whole_or_nothing && !CreateReplacement(path, true, replacement, error)) return false;
  if (replacement.target.empty())
    return Pictures().write_png(path, GetPage(GetVisualPage()), GetBkColor(), error);
  return Pictures().write_png(replacement.temporary.c_str(), GetPage(GetVisualPage()), GetBkColor(),
                              error) &&
         PutReplacementInPlace(replacement, error);
}

void WriteShownPage(const char* path, bool whole_or_nothing) {
  Error error;
  if (!WritePicture(path, whole_or_nothing, error)) {
    // Report the first failure only: a full disk would otherwise report
    // every frame.
    if (all_written) ReportError("error writing '%s': %s", path, error.text);
    all_written = false;
  }
}

bool CheckDirectory(const char* path, Error& error) {
  struct stat info;
  if (stat(path, &info) != 0) return FailErrno(error, errno, "capture directory '%s'", path);
  if (!S_ISDIR(info.st_mode)) return Fail(error, "capture directory '%s' is not a directory", path);
  if (const int number = System().directory_write_error(path); number != 0)
    return FailErrno(error, number, "capture directory '%s' cannot be written", path);
  return true;
}

void WriteCapture(const char* file_name) {
  char path[4096];
  std::snprintf(path, sizeof path, "%s/%s", capture_path, file_name);
  WriteShownPage(path, false);
}

}  // namespace

bool PicturesPrepare(const char* screenshot_file, const char* capture_dir, Error& error) {
  screenshot_path = nullptr;
  capture_path = nullptr;
  all_written = true;
  if (capture_dir != nullptr) {
    if (!CheckDirectory(capture_dir, error)) return false;
    capture_path = capture_dir;
  }
  if (screenshot_file != nullptr) {
    if (!CheckOutputPath(screenshot_file, error)) return false;
    screenshot_path = screenshot_file;
  }
  return true;
}

void CaptureIntro() {
  if (capture_path != nullptr) WriteCapture("intro.png");
}

void CaptureFrame(int32_t frame) {
  if (capture_path == nullptr || !all_written) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  WriteCapture(name);
}

void WriteScreenshot(bool graphics_opened) {
  if (screenshot_path == nullptr) return;
  if (graphics_opened) WriteShownPage(screenshot_path, true);  // else nothing was shown
  screenshot_path = nullptr;
}

bool PicturesWritten() { return all_written; }

namespace {

void CaptureAfterFrame(int32_t frame, int) { CaptureFrame(frame); }

// A run that ended with an error leaves the old screenshot, as it leaves
// the old GIF.
bool ClosePictures(bool keep) {
  WriteScreenshot(run.graphics_opened && keep);
  return PicturesWritten();
}

}  // namespace

const FrameOutput kCaptureOutput = {nullptr, CaptureAfterFrame, ClosePictures};
