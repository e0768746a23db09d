// PNG pictures of the shown page: the screenshot at the end and, with a
// capture directory, the intro screen and every frame.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/frame_output.h"

// Checks before the run that the outputs can be written (the screenshot's
// folder and the capture directory must exist; nothing is created);
// false with the reason when not.  The screenshot is written to a new
// file beside its own and renamed over it when complete.
bool PicturesPrepare(const char* screenshot_file, const char* capture_dir, Error& error);
// Each false when the picture could not be written, with the reason for
// the run's first picture that failed (only that one is told: error stays
// empty for the later ones).
bool CaptureIntro(Error& error);
bool CaptureFrame(int32_t frame, Error& error);
// Writes the screenshot when graphics was on; when it never was, nothing
// was shown and the file is left as it was.
bool WriteScreenshot(bool graphics_opened, Error& error);
// False when some picture could not be written.
bool PicturesWritten();

// The captures and the screenshot (--capture, --screenshot) among the run's per-frame outputs.
extern const FrameOutput kCaptureOutput;
