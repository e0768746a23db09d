// PNG pictures of the shown page: the screenshot at the end and, with a
// capture directory, the intro screen and every frame.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/frame_output.h"

// Checks before the run that the outputs can be written (the screenshot's
// folder and the capture directory must exist; nothing is created);
// reports and returns false when not.  The screenshot is written to a new
// file beside its own and renamed over it when complete.
bool PicturesPrepare(const char* screenshot_file, const char* capture_dir, Error& error);
void CaptureIntro();
void CaptureFrame(int32_t frame);
// Writes the screenshot when graphics was on; when it never was, nothing
// was shown and the file is left as it was.
void WriteScreenshot(bool graphics_opened);
// False when some picture could not be written (each was reported).
bool PicturesWritten();

// The captures and the screenshot (--capture, --screenshot) among the run's per-frame outputs.
extern const FrameOutput kCaptureOutput;
