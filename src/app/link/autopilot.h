// The autopilot link: the program runs in lockstep with a child process.
// It writes a hello line, then for every frame reads one command line
// before the keyboard read and writes the frame's trace line after the
// frame is drawn.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/frame_output.h"

// Starts the command (see AutopilotPort).  False with the reason.
bool AutopilotOpen(const char* command, Error& error);
bool AutopilotActive();
// Once the airplane is read and graphics is on: the hello line, and, with
// pass_intro, the Space that passes the intro screen.  False, with the
// reason, when the child does not read the line.
bool AutopilotSayHello(const char* program, int fps, bool pass_intro, Error& error);
// While held, someone else has the controls: the command lines are still
// read (and the trace lines sent), but their keys, moves and quit are
// dropped.
void AutopilotSetHeld(bool held);
// Reads frame's command line; its keys go to the keyboard queue.  A
// malformed line (status 2), the autopilot's end without quit or a child
// that stopped reading (status 1) return false with the reason, to be told
// at once, and end the run after the frame.
bool AutopilotBeforeFrame(int32_t frame, Error& error);
// The command's control moves, as a device's.
void AutopilotBeforeFlightStep(int32_t frame);
// Sends frame's trace line; false as AutopilotBeforeFrame.
bool AutopilotAfterFrame(int32_t frame, int key, Error& error);
// True when the link failed, or a stop signal came while the command was
// awaited.
bool AutopilotStopRequested();
// Ends the child; returns the run's exit status: status, or the link's
// failure status.  Safe to call more than once and without a start.
int AutopilotClose(int status);

// The autopilot's trace lines among the run's per-frame outputs.
extern const FrameOutput kAutopilotLines;
