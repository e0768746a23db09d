// The instructor (--instructor CMD): an autopilot on the link that hands
// the controls to the student and takes them back, like a buddy box.  Tab
// (byte 9), read as any key, passes the controls.  While the student
// flies, the instructor still gets every trace line, and its keys, moves
// and quit are dropped; while it flies, the student's stick and throttle
// keys, script control lines and devices are.  What is applied is what is
// recorded, so a recording replays the same flight without the instructor.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kHandOverKey = 9;  // Tab

// With an instructor the run starts with the instructor flying.
void InstructorOpen(bool active);
// Back to no instructor.
void InstructorClose();
bool InstructorActive();
// True while the instructor has the controls (false without one).
bool InstructorFlies();
// True while a student flies beside an instructor.
bool InstructorStudentFlies();
// Every key read: Tab passes the controls from this frame's flight step on.
void InstructorKeyRead(uint8_t key);
// True for a student's key that is dropped because the instructor flies.
bool InstructorDropsKey(uint8_t key);
// "instructor flies - Tab: take the controls", or the student's; 0
// without an instructor.
int InstructorStatusText(char* out, size_t size);
