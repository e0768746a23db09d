#include "app/output/frame_capture.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/output/output_paths.h"
#include "app/output/picture_files.h"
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

// False when the picture could not be written; only the first failure is
// told (error stays empty after it): a full disk would otherwise fill
// standard error with one message a frame.
bool WriteShownPage(const char* path, bool whole_or_nothing, Error& error) {
  Error reason;
  if (WritePicture(path, whole_or_nothing, reason)) return true;
  if (all_written) Fail(error, "error writing '%s': %s", path, reason.text);
  all_written = false;
  return false;
}

bool CheckDirectory(const char* path, Error& error) {
  struct stat info;
  if (stat(path, &info) != 0) return FailErrno(error, errno, "capture directory '%s'", path);
  if (!S_ISDIR(info.st_mode)) return Fail(error, "capture directory '%s' is not a directory", path);
  if (const int number = System().directory_write_error(path); number != 0)
    return FailErrno(error, number, "capture directory '%s' cannot be written", path);
  return true;
}

bool WriteCapture(const char* file_name, Error& error) {
  char path[4096];
  std::snprintf(path, sizeof path, "%s/%s", capture_path, file_name);
  return WriteShownPage(path, false, error);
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

bool CaptureIntro(Error& error) {
  return capture_path == nullptr || WriteCapture("intro.png", error);
}

bool CaptureFrame(int32_t frame, Error& error) {
  if (capture_path == nullptr || !all_written) return true;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  return WriteCapture(name, error);
}

bool WriteScreenshot(bool graphics_opened, Error& error) {
  if (screenshot_path == nullptr) return true;
  const char* path = screenshot_path;
  screenshot_path = nullptr;
  // Without graphics nothing was shown.
  return !graphics_opened || WriteShownPage(path, true, error);
}

bool PicturesWritten() { return all_written; }

namespace {

bool CaptureAfterFrame(int32_t frame, int, Error& error) { return CaptureFrame(frame, error); }

// A run that ended with an error leaves the old screenshot, as it leaves
// the old GIF.
bool ClosePictures(bool keep, Error& error) {
  WriteScreenshot(run.graphics_opened && keep, error);
  return PicturesWritten();
}

}  // namespace

const FrameOutput kCaptureOutput = {nullptr, CaptureAfterFrame, ClosePictures};
