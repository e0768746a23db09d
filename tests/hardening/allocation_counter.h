// Counts heap allocations made anywhere in the process (the C library's
// own included) while counting is switched on.
#pragma once

#include <cstdint>

// Counts from now on, each allocation made while only_while() is true (or
// every one when it is null).
void StartCountingAllocations(bool (*only_while)() = nullptr);
void StopCountingAllocations();
int64_t CountedAllocations();
