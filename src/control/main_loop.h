#pragma once

// The simulation from start-up to the end: start-up with the airplane file
// (or none), the intro screen, the first flight and the frame loop until the
// user quits; then back to text mode.  Returns the exit status.
int RunSimulation(const char* airplane_file);
