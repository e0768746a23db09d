// Writes every key the program reads, at the frame it was read, in the
// input script format, so that replaying the file repeats the run.
#pragma once

#include <cstdint>

#include "app/output/recording_header.h"
#include "app/shared/error.h"
#include "app/shared/frame_output.h"

// False with the reason when path cannot be written.
bool RecorderOpen(const char* path, Error& error);
// The header naming the program and the airplane, before the first key.
void RecorderWriteHeader(const char* program, const AirplaneBits& airplane);
bool RecorderIsOpen();
void RecorderKey(int32_t frame, uint8_t key);
// A control a device moved, as a line "FRAME:CONTROL VALUE" with the value
// in exact hexadecimal notation.
void RecorderControl(int32_t frame, const char* control, uint64_t bits);
// At the end of every frame: its lines go to the file's stream (no system
// call of its own; the stream writes when its buffer is full and at the
// end, whatever ends the run).
void RecorderEndFrame();
// The frames ended so far, handed to the system (a page offers them
// while the flight goes on).
void RecorderFlush();
// Writes what is left and "END_FRAME:end", unless end_frame is -1; what a
// frame after end_frame read (one the run did not finish) is dropped.
// Closes; false with the reason on a write error.
bool RecorderClose(Error& error, int32_t end_frame = -1);

// One key as it appears in a script: printable characters other than the
// backslash as they are, everything else escaped.  Returns the length (1,
// 2 or 4); out needs 5 bytes.
int FormatScriptKey(uint8_t key, char* out);

// The recording (--record) among the run's per-frame outputs.
extern const FrameOutput kRecordingOutput;
