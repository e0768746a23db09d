// PNG pictures of the shown page: the screenshot at the end and, with a
// capture directory, the intro screen and every frame.
#pragma once

#include <cstdint>

// Checks before the run that the outputs can be written (the screenshot
// file is created, the capture directory must exist); reports and returns
// false when not.
bool PicturesPrepare(const char* screenshot_file, const char* capture_dir);
void CaptureIntro();
void CaptureFrame(int32_t frame);
// Writes the screenshot when graphics was on; when it never was, the file
// made by PicturesPrepare is removed.
void WriteScreenshot(bool graphics_opened);
// False when some picture could not be written (each was reported).
bool PicturesWritten();
