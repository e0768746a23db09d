// Scripted keys: lines "FRAME KEYS", fed into the keyboard queue frame by
// frame.  Lines "FRAME:CONTROL VALUE" (aileron, elevator or throttle; a
// hexadecimal float or a decimal) set a control as a device did, at that
// frame after the keyboard read; a line "FRAME:end" ends the run after that
// frame.  The script is read as the frames come, so one of any length runs
// in bounded memory; a file that can be read twice is checked whole first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/input/control_mapping.h"
#include "app/output/recording_header.h"
#include "app/shared/error.h"

struct ScriptControl {
  int32_t frame;
  Control control;
  F64 value;
};

// The most control lines one frame may have (far more than any set of
// devices moves in a frame); they wait in a fixed queue until applied.
constexpr int kMaxControlsPerFrame = 1024;

// Checks a script text whole and makes it the script; name is used in
// messages.  On failure error holds "NAME:LINE: message" and the previous
// script is kept.
bool InputScriptParse(const char* name, const char* text, size_t length, Error& error);
// Opens a script file and, when it can be read twice, checks it whole.  A
// pipe is checked as it is read: see InputScriptFailed.
bool InputScriptOpen(const char* path, Error& error);
void InputScriptClose();
bool InputScriptIsOpen();
const char* InputScriptName();

// False only when the script was checked whole and has no key on frame 0,
// where a headless intro screen takes its key.
bool InputScriptHasIntroKey();

// A key of the script is typed only when keep(key) is true; nullptr keeps
// every key.
void InputScriptSetKeyFilter(bool (*keep)(uint8_t key));
// Queues the keys of every line up to and including frame that is not
// queued yet.  Keys beyond the queue's room are lost, as when typing faster
// than the program reads.  False with a message to tell: a line's keys
// were lost (once per line), or a fault was found reading (see
// InputScriptFailed).  The reading stops after the message: call again,
// until true, to read on.
bool InputScriptQueueUpTo(int32_t frame, Error& error);
// True while some line has not been taken.  A fault found here is handed
// out by the next call that reads.
bool InputScriptHasPending();
// The frames the script spans, known once it was checked whole: its last
// line's frame + 1 (0 without lines); -1 for a pipe, read only as it comes.
int32_t InputScriptLength();
// Back to the first line, nothing taken yet (a replay flying the flight
// again); false when the file cannot be read again.
bool InputScriptRewind();
// Hands out, in file order, the next control line of a frame up to and
// including frame; false when there is none (yet), or, with a message in
// error, as InputScriptQueueUpTo when it had to read on.
bool InputScriptNextControl(int32_t frame, ScriptControl& control, Error& error);
// The frame after which the script ends the run, once its end line was
// taken; -1 before.
int32_t InputScriptEndFrame();
// True when every line was taken and applied, and none was an end line.
bool InputScriptUsedUp();
// When the script is a recording whose header names an airplane other
// than here: true, with the message to tell ("NAME: recorded with another
// airplane: ...").  Known once the lines up to frame 0 were read.
bool InputScriptNamesAnotherAirplane(const AirplaneBits& here, Error& message);
// True once reading during the run found a fault (in a script from a pipe,
// which is checked only as it is read); the reading call that found it
// handed it out.
bool InputScriptFailed();
