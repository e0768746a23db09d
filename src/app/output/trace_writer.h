// The trace: one JSON object per frame with the simulation state after the
// frame was drawn.  Floating values are exact hexadecimal texts, so both
// programs write identical bytes for identical runs.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/frame_output.h"

// False with the reason when path cannot be written.
bool TraceOpen(const char* path, Error& error);
bool TraceIsOpen();
// key: the byte the frame's keyboard read took, or -1 when none.
void TraceWriteFrame(int32_t frame, int key);
// Formats the line for the current state into buffer (with its line
// feed); returns its length.  buffer must hold kTraceLineMax bytes.
constexpr int kTraceLineMax = 8192;
int FormatTraceLine(int32_t frame, int key, char* buffer);
// The lines written so far, handed to the system.
void TraceFlush();
// Flushes and closes; false with the reason on a write error.
bool TraceClose(Error& error);

// The trace (--trace) among the run's per-frame outputs.
extern const FrameOutput kTraceOutput;
