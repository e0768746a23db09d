// The flight as one animated GIF: every frame as shown, from frame 0, each
// stored as the rectangle that changed since the frame before and timed so
// that a second of flight is a second of picture.  The file is written
// under a temporary name in the same folder and renamed when complete, so
// an existing file is replaced only by a whole picture.
#pragma once

#include <cstdint>

// Creates the temporary file; reports and returns false when it cannot.
// frames_per_second is the flight's rate (0, unpaced, times the frames at
// the default 30).
bool GifOpen(const char* path, int frames_per_second);
bool GifIsOpen();
// Adds the shown page as the next frame.
void GifWriteFrame();
// Ends the picture and puts it in place; false (reported) when anything
// failed, and then the temporary file is removed and the old file, if any,
// stays.  A run that showed no frame leaves no file.
bool GifClose();
