// The flight as one animated GIF: every frame as shown, from frame 0, each
// stored as the rectangle that changed since the frame before and timed so
// that a second of flight is a second of picture.  A regular file is
// written under a temporary name in the same folder and renamed when
// complete, so an existing file is replaced only by a whole picture; a
// device or a FIFO is written in place.
#pragma once

#include <cstdint>

#include "app/shared/error.h"

// Creates the temporary file; false with the reason when it cannot.
// frames_per_second is the flight's rate (0, unpaced, times the frames at
// the default 30).
bool GifOpen(const char* path, int frames_per_second, Error& error);
bool GifIsOpen();
// Adds the shown page as the next frame; false with the reason when the
// picture failed now.  A failure is told once: the frames after it are
// dropped.
bool GifWriteFrame(Error& error);
// Ends the picture.  With replace (the run ended without an error) it is
// put in place, also when no frame was shown (a picture of no frames);
// without, the old file, if any, stays as it was.  False when anything
// failed (then too the old file stays); error holds what was not told yet.
bool GifClose(bool replace, Error& error);
