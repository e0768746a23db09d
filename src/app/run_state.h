// The run around the simulation: the options, the output files, where keys
// come from, and the frame the loop is in.  Set up by RunStart before the
// simulation starts; finished by RunFinish.
#pragma once

#include <cstdint>

#include "app/host_port.h"
#include "app/options.h"
#include "app/pacing.h"

enum class KeySource {
  kTerminal,  // before graphics is on and after it is off
  kWindow,    // the window's key events (and scripted keys)
  kHeadless,  // scripted keys only
};

struct RunState {
  Options options;
  const DisplayPort* display = nullptr;  // never null once RunStart ran
  KeySource key_source = KeySource::kTerminal;
  bool graphics_opened = false;  // the presenter opened at least once
  bool loop_started = false;     // the first frame has begun
  int32_t frame = 0;             // the frame being run (0 on the intro)
  int32_t frames_done = 0;
  // Frames written to the trace and the pictures: a replay flies some
  // frames again, and each is written once.
  int32_t frames_recorded = 0;
  int frame_key = -1;  // the key this frame's keyboard read took, or -1
  bool intro_captured = false;
  bool output_failed = false;  // --trace or --record could not be opened
  // The exit status when the key input ended before the intro's key came:
  // 0 for a closed window or a stop signal, 1 for a script without keys.
  int input_end_status = 0;
  // The exit status when the run layer ended the flight: 1 when a headless
  // script was used up, 2 for a fault found in it during the run.
  int flight_end_status = 0;
  FramePacer pacer;
};

extern RunState run;

// Loads the input script, opens and checks the output files, makes stop
// requests heard, starts the devices, and connects the simulation's ports
// (keys, presenter, frame hooks, console, airplane file) to the run.
// display: where the pictures go.  Returns 0 to go on, or the exit status
// after the error was reported.
int RunStart(const Options& options, const DisplayPort& display);
// Closes the window, writes the screenshot, closes the output files.
// Returns the program's final exit status.
int RunFinish(int status);
// Every key the keyboard hands out once graphics is on.
void RunKeyRead(uint8_t key);
// For tests: back to the state before RunStart.
void RunReset();

struct SimulationResult;
// The exit status of a simulation that ended so; reports an airplane-file
// error on the way ("FILE:LINE: number too large for a double").
int SimulationExitStatus(const SimulationResult& result);
