// Scripted keys: lines "FRAME KEYS", read whole at start-up and fed into the
// keyboard queue frame by frame.  Lines "FRAME:CONTROL VALUE" (aileron,
// elevator or throttle; a hexadecimal float or a decimal) set a control as
// a device did, at that frame after the keyboard read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/control_mapping.h"

struct ScriptControl {
  int32_t frame;
  Control control;
  F64 value;
};

// Parses a script text; name is used in error messages.  On failure error
// holds "NAME:LINE: message" and the previous script is kept.
bool InputScriptParse(const char* name, const char* text, size_t length, char* error,
                      size_t error_size);
// Reads and parses a script file.
bool InputScriptLoad(const char* path, char* error, size_t error_size);
void InputScriptClear();

// Queues the keys of every line up to and including frame that is not
// queued yet.
void InputScriptQueueUpTo(int32_t frame);
// Queues the next line not queued yet, whatever its frame: for a blocking
// wait that would otherwise never see it.  False when none is left.
bool InputScriptQueueNextLine();
// True while some line has not been queued.
bool InputScriptHasPending();
// The frames the script spans: its last line's frame + 1 (0 when empty).
int32_t InputScriptLength();
// How far the script has been handed out, kept to hand it out again from
// there (a replay that flies the flight again from its start).
struct InputScriptPosition {
  size_t next_line = 0;
  size_t next_control = 0;
};
InputScriptPosition InputScriptTell();
void InputScriptSeek(const InputScriptPosition& position);
// Hands out, in file order, the next control line of a frame up to and
// including frame; false when there is none (yet).
bool InputScriptNextControl(int32_t frame, ScriptControl& control);
