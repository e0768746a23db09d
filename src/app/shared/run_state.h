// The run's data: the options, where keys come from, and the frame the loop
// is in.  Every room of the run layer reads it; the run (app/run/run.h)
// sets it up before the simulation starts and finishes it.
#pragma once

#include <cstdint>

#include "app/shared/host_port.h"
#include "app/shared/options.h"
#include "app/shared/pacing.h"

enum class KeySource {
  kTerminal,  // before graphics is on and after it is off
  kWindow,    // the window's key events (and scripted keys)
  kHeadless,  // scripted keys only
};

struct RunState {
  Options options;
  const DisplayPort* display = nullptr;  // never null once RunOpen ran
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
  bool output_failed = false;  // a per-frame output could not be opened (told then)
  FramePacer pacer;
};

extern RunState run;

// Back to the state before a run: no options, the quiet display.
void ResetRunState();
