// The replay's controls: the live keys steer the replay of a recording, not
// the airplane.  Space pauses and resumes, '.' runs one frame while paused,
// '[' and ']' halve and double the speed (1/8 to 8 times), Left and Right
// jump 5 seconds back and forward, Home starts over, 'q' ends.  A jump back
// flies the flight again from frame 0 (it is deterministic), unpaced, to the
// frame it aims at; a jump forward flies on, unpaced, to it.
#pragma once

#include <cstddef>
#include <cstdint>

struct ReplayControl {
  int32_t length = 0;  // frames in the recording: its last line's frame + 1
  int frames_per_second = 30;
  bool paused = false;
  bool step = false;           // run one frame, then stay paused
  int speed_shift = 0;         // the speed is 2 to this power
  int32_t target = -1;         // seeking: fly unpaced until this frame is drawn
  bool restart = false;        // fly again from frame 0 before the next frame
  bool paused_at_end = false;  // the pause before the last frame happened
  bool quit = false;
  bool another_airplane = false;  // the recording names another airplane
  bool scan_code_next = false;    // a 0 came: the next code names a key
};

constexpr int kReplaySlowest = -3;  // 1/8
constexpr int kReplayFastest = 3;   // 8
constexpr int kReplayJumpSeconds = 5;

// A fresh replay of a recording of length frames at frames_per_second
// (0, unpaced, counts as 30).
ReplayControl ReplayStart(int32_t length, int frames_per_second);
// Takes one live key code, as the keyboard hands them out (keys without a
// character as 0 and a scan code), while frame shown is on the screen (-1
// before the first frame is drawn).
void ReplayKey(ReplayControl& replay, uint8_t code, int32_t shown);
// Before frame `next` runs: true when it must wait, paused (also the pause
// the replay makes by itself before its last frame, which may end the
// program, and after it: no frame past the recording's end runs); takes a
// pending single step.
bool ReplayHolds(ReplayControl& replay, int32_t next);
// True while frames fly unpaced toward a jump's frame, not shown.
bool ReplaySeeking(const ReplayControl& replay, int32_t next);
// The time between frames at the current speed.
int64_t ReplayFramePeriodNs(const ReplayControl& replay);
// "replay 0:12.4 / 1:05.0 ×2 paused" for frames_done frames shown, and the
// window's title "wingsim — replay 0:12.4 / 1:05.0 ×2 paused"; each returns
// the length it would write (cut to fit size, NUL included).
int FormatReplayPosition(const ReplayControl& replay, int32_t frames_done, char* out, size_t size);
int FormatReplayTitle(const ReplayControl& replay, int32_t frames_done, char* out, size_t size);
