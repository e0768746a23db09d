/*
 * Pins the calling thread to its current CPU, keeping the earlier mask for UnpinThisThread to
 * apply.
 */
#include "host/posix/cpu_affinity.h"

#include <sched.h>

namespace {

bool pinned = false;
cpu_set_t before_pin;

}  // namespace

void PinToThisCpu() {
  if (pinned || sched_getaffinity(0, sizeof before_pin, &before_pin) != 0) return;
  const int cpu = sched_getcpu();
  if (cpu < 0 || !CPU_ISSET(cpu, &before_pin)) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  pinned = sched_setaffinity(0, sizeof one, &one) == 0;
}

void UnpinThisThread() {
  // The flag stays set, so several threads can each take the mask back.
  if (pinned) sched_setaffinity(0, sizeof before_pin, &before_pin);
}
