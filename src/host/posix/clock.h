// The monotonic clock and an absolute-deadline sleep that a stop signal
// cuts short.
#pragma once

#include <cstdint>

int64_t MonotonicNanoseconds();
void SleepUntil(int64_t deadline_ns);
