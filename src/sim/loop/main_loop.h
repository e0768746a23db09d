#pragma once

#include "sim/setup/init_all.h"

// How a run of the simulation ended.
enum class RunEnd {
  kFlown,          // the frame loop ran until the quit key or a stop request
  kStartUpFailed,  // see start_up
  kInputEnded,     // the intro screen's key never came (see the key input)
};

struct SimulationResult {
  RunEnd end = RunEnd::kFlown;
  StartUp start_up;
};

// The simulation from start-up to the end: start-up with the airplane file
// (or none), the intro screen, the first flight and the frame loop until the
// user quits; then back to text mode.  The caller turns the result into an
// exit status.
SimulationResult RunSimulation(const char* airplane_file);
