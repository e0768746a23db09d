// The status line of this run: measured after every frame, shown by the
// display when it has a place for it (the window's strip, the page), and
// written to --status FILE, one line per frame.
#pragma once

#include <cstdint>

#include "app/status/status_line.h"

// Opens --status FILE (truncating it); reports and returns false on failure.
bool StatusOpen(const char* path);
// The intro screen is up: "waiting — press any key".
void StatusShowWaiting();
// After frame (key: the byte its keyboard read took, or -1): measures the
// state, shows the line when its text changed, and writes it to the file
// when write_file (a frame a replay flies again is written once).
void StatusAfterFrame(int32_t frame, int key, bool write_file);
// Forms the line again from the last figures, for a text that changed
// between frames (a replay paused or sped up).
void StatusRefresh();
// Closes the file; false (reported) when a write failed.
bool StatusClose();
// For tests: nothing measured, no file.
void StatusReset();
const StatusLine& CurrentStatus();

// A lesson's part of the line: its goal, its progress and who flies (the
// student or the instructor), e.g. "lesson 1: climb above 10 m  4.2 of 10 m
// student flies".  The lesson calls this every frame (or whenever its text
// changes) before the frame ends; the text must stay valid until the next
// call; nullptr removes it.  The line takes the text at the next update and
// is formed again only when it differs from the one shown.
void StatusSetLesson(const char* text);
