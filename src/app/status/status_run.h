// The status line of this run: measured after every frame, shown by the
// display when it has a place for it (the window's strip, the page), and
// written to --status FILE, one line per frame.  In a lesson it holds the
// lesson's goal, who flies and the progress, as the lesson words them;
// beside an instructor, who flies.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/frame_output.h"
#include "app/status/status_line.h"

// Opens --status FILE (truncating it); false with the reason when it
// cannot.
bool StatusOpen(const char* path, Error& error);
// The intro screen is up: "waiting — press any key".
void StatusShowWaiting();
// After frame (key: the byte its keyboard read took, or -1): measures the
// state, shows the line when its text changed, and writes it to the file
// when write_file (a frame a replay flies again is written once).
void StatusAfterFrame(int32_t frame, int key, bool write_file);
// Forms the line again from the last figures, for a text that changed
// between frames (a replay paused or sped up).
void StatusRefresh();
// Closes the file; false with the reason when a write failed.
bool StatusClose(Error& error);
// For tests: nothing measured, no file.
void StatusReset();
const StatusLine& CurrentStatus();

// The status file (--status) among the run's per-frame outputs.
extern const FrameOutput kStatusFileOutput;
