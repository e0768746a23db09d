/*
 * Spaces frames by absolute deadlines kept in the FramePacer, which PacerStart sets up before
 * PacerWait sleeps toward them.
 */
#include "app/shared/pacing.h"

#include "app/shared/host_port.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

void PacerStart(FramePacer& pacer, int frames_per_second) {
  pacer.period_ns = frames_per_second > 0 ? kNanosecondsPerSecond / frames_per_second : 0;
  pacer.next_deadline = -1;
}

int64_t PacerNextStart(FramePacer& pacer, int64_t now) {
  // The first frame starts at once.
  if (pacer.next_deadline < 0 || now - pacer.next_deadline > pacer.period_ns)
    pacer.next_deadline = now;
  // With period 100 and deadline 1000, a frame at 1050 starts at once and the next is still due at
  // 1100.
  const int64_t start = pacer.next_deadline > now ? pacer.next_deadline : now;
  pacer.next_deadline += pacer.period_ns;
  return start;
}

void PacerWait(FramePacer& pacer) {
  if (pacer.period_ns == 0) return;
  System().sleep_until(PacerNextStart(pacer, System().monotonic_ns()));
}
