// Frame pacing for the window: frames start on absolute deadlines one
// period apart, so waiting never drifts.  A frame late by more than a whole
// period moves the deadlines instead of racing to catch up.
#pragma once

#include <cstdint>

struct FramePacer {
  int64_t period_ns = 0;       // 0: unpaced
  int64_t next_deadline = -1;  // monotonic ns; -1 before the first frame
};

void PacerStart(FramePacer& pacer, int frames_per_second);
// The deadline logic alone, for a frame starting at now: returns when the
// frame should start (now when it is due or late) and advances the pacer.
int64_t PacerNextStart(FramePacer& pacer, int64_t now);
// Sleeps until the next frame is due (on the system port's clock);
// returns early on a stop request.
void PacerWait(FramePacer& pacer);
