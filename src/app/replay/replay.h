// A recording replayed in the window (--replay FILE): the file's keys fly
// the airplane while the live keys steer the replay (replay_control.h).
// Jumping back puts the flight back to its start, as it was before frame 0,
// and flies it again, unpaced and unshown, to the frame aimed at.
#pragma once

#include <cstdint>

#include "app/shared/error.h"

// Starts the replay of the loaded input script at the run's rate; false
// (reported) when the script holds no frame to replay.
bool ReplayOpen(int frames_per_second, Error& error);
bool ReplayActive();
// "replay 0:12.4 / 1:05.0 ×2 paused", as the title shows it; nullptr when
// no replay runs.
const char* ReplayPositionText();
// Before frame runs: waits (paced, or paused), takes the live keys, and
// returns the frame to run, 0 after a jump back.  position_changed is
// called when the position text changed while waiting between frames
// (paused, or at a new speed), before the title shows it.  A jump back
// reads the script's start again; what that reading has to say is handed
// to tell at once, as the wait goes on.
int32_t ReplayBeforeFrame(int32_t frame, void (*position_changed)(),
                          void (*tell)(const Error& message));
// After frame is drawn: shows the frame a jump aimed at, updates the title.
void ReplayAfterFrame(int32_t frame);
// False while frames fly toward a jump's frame: they are not presented.
bool ReplayShowsFrames();
bool ReplayQuitRequested();
// A key typed live in the window: it steers the replay.
void ReplayLiveKey(uint8_t code);
// The recording was flown with another airplane: the title says so.
void ReplayNoteAnotherAirplane();
// For tests: no replay.
void ReplayClose();
