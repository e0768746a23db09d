// A lesson flown in this run (--lesson): who flies, the judge after each
// frame, the verdict on standard output, and the lessons passed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/frame_output.h"
#include "app/shared/options.h"

// The key that skips the instructor's flight to the handover: Enter.
constexpr uint8_t kSkipKey = 13;

// Loads --lesson's lesson and, for one that starts after an instructor's
// flight, makes the run's input script (the flight, then --input's lines
// from the handover on).  False with the reason when it cannot.
bool LessonRunOpen(const Options& options, Error& error);
// True when the run flies a lesson that owns the input script.
bool LessonOwnsScript();
bool LessonActive();
// True while the instructor's recorded flight has the controls.
bool LessonInstructorFlies(int32_t frame);
// A key typed live: during the instructor's flight it is the lesson's
// (Enter skips to the handover, q ends the run) and true is returned;
// after it, false.
bool LessonTakesLiveKey(uint8_t key);
// True while the run flies on, unpaced and unseen, to the handover.
bool LessonSkipping();
// True once q was typed during the instructor's flight.
bool LessonStopRequested();
// After each frame is drawn; key is the frame's key or -1.  Each false
// when a lesson passed could not be recorded (never fatal), with the
// reason.
bool LessonAfterFrame(int32_t frame, int key, Error& error);
// At the end of a run that flew: the verdict, if none came yet.
bool LessonRunClose(Error& error);
void LessonRunReset();
// The lesson's line for the status line: its title, who flies, progress or the
// verdict.  Returns the length written (0 without a lesson).
int LessonStatusText(char* out, size_t size);

// The lesson's judging of each frame among the run's per-frame outputs.
extern const FrameOutput kLessonOutput;
