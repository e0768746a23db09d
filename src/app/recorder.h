// Writes every key the program reads, at the frame it was read, in the
// input script format, so that replaying the file repeats the run.
#pragma once

#include <cstdint>

bool RecorderOpen(const char* path);
bool RecorderIsOpen();
void RecorderKey(int32_t frame, uint8_t key);
// A control a device moved, as a line "FRAME:CONTROL VALUE" with the value
// in exact hexadecimal notation.
void RecorderControl(int32_t frame, const char* control, uint64_t bits);
// Writes the last line and closes; false (reported) on a write error.
bool RecorderClose();

// One key as it appears in a script: printable characters other than the
// backslash as they are, everything else escaped.  Returns the length (1,
// 2 or 4); out needs 5 bytes.
int FormatScriptKey(uint8_t key, char* out);
