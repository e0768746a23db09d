/*
 * Reads the monotonic clock as a single nanosecond count and sleeps until a deadline on that
 * clock.
 */
#include "host/posix/clock.h"

#include <time.h>

#include <cerrno>

#include "host/posix/stop_signal.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

int64_t MonotonicNanoseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t deadline_ns) {
  // A deadline of 2500000000 splits into 2 s and 500000000 ns.
  struct timespec until = {static_cast<time_t>(deadline_ns / kNanosecondsPerSecond),
                           static_cast<long>(deadline_ns % kNanosecondsPerSecond)};
  // Because the deadline is absolute, sleeping again after another signal adds no delay.
  while (StopSignal() == 0 &&
         clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}
