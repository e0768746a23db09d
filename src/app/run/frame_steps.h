// The run layer's part of every frame: pacing and window events, scripted
// keys and control lines, devices, the trace and the pictures, and when to
// stop.
#pragma once

#include <cstdint>

#include "app/run/run_outcome.h"
#include "sim/control/frame_hooks.h"

extern const FrameHooks kRunFrameHooks;
// Why the frame steps stopped the flight; kFlown again after
// FrameStepsReset (at each run's start).
FlightOutcome FlightStepsOutcome();
void FrameStepsReset();
// Queues the script's keys up to frame, telling what its reading found.
void QueueScriptUpTo(int32_t frame);
