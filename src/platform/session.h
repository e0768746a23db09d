// The run around the simulation: the options, the output files, where keys
// come from, and the frame the loop is in.  Set up before the simulation
// starts; finished by EndProgram.
#pragma once

#include <cstdint>

#include "platform/options.h"
#include "platform/pacing.h"

enum class KeySource {
  kTerminal,  // before graphics is on and after it is off
  kWindow,    // the window's key events (and scripted keys)
  kHeadless,  // scripted keys only
};

struct RunState {
  Options options;
  KeySource key_source = KeySource::kTerminal;
  bool graphics_opened = false;  // the presenter opened at least once
  bool loop_started = false;     // the first frame has begun
  int32_t frame = 0;             // the frame being run (0 on the intro)
  int32_t frames_done = 0;
  int frame_key = -1;  // the key this frame's keyboard read took, or -1
  bool intro_captured = false;
  bool output_failed = false;
  FramePacer pacer;
};

extern RunState run;

// Loads the input script, opens and checks the output files, installs the
// signal handlers and the presenter.  Returns 0 to go on, or the exit status
// after the error was reported.
int SessionStart(const Options& options);
// Closes the window, writes the screenshot, closes the output files.
// Returns the program's final exit status.
int SessionFinish(int status);
// Every key getch hands out once graphics is on.
void SessionKeyRead(uint8_t key);
// For tests: back to the state before SessionStart.
void SessionReset();
