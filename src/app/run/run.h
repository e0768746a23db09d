// The run around the simulation: loads the inputs, opens and checks the
// output files, connects the simulation's ports and finishes it all.
#pragma once

#include "app/shared/host_port.h"
#include "app/shared/options.h"

// Loads the input script, opens and checks the output files, makes stop
// requests heard, starts the devices, and connects the simulation's ports
// (keys, presenter, frame hooks, console, airplane file) to the run.
// display: where the pictures go.  Returns 0 to go on, or the exit status
// after the error was reported.
int RunOpen(const Options& options, const DisplayPort& display);
// Closes the window, writes the screenshot, closes the output files.
// Returns the program's final exit status.
int RunClose(int status);
// For tests: back to the state before RunOpen.
void RunReset();

struct SimulationResult;
// The exit status of a simulation that ended so; tells on the way why the
// input or the flight ended, when the run layer ended it ("no keys left"),
// or the airplane file's error ("FILE:LINE: number too large for a
// double").
int SimulationExitStatus(const SimulationResult& result);
