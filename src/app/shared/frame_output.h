// One of the run's per-frame outputs (the trace, the recording, the
// pictures, the autopilot's lines...): opened when graphics first opens,
// written after every frame flown for the first time, closed at the end of
// the run.  Each output defines its entry beside its code; the run walks
// the table of them (app/run/frame_outputs.cpp) and tells what they fill in
// error.  A null member: nothing to do at that point.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/options.h"

struct FrameOutput {
  // Opens what the options ask for (nothing asked: true); false with the
  // reason when it cannot.
  bool (*open)(const Options& options, Error& error);
  // After frame is drawn; key: the key this frame's keyboard read took, or
  // -1.  False with the reason when the output failed just now; a failure
  // is told once.
  bool (*after_frame)(int32_t frame, int key, Error& error);
  // keep: the run ended without an error so far, so a finished file may
  // replace the old one.  False when the output is not whole; error holds
  // what went wrong that was not told yet (nothing when it was told after
  // a frame; a message also with true when a file left as it was could
  // not be closed cleanly).
  bool (*close)(bool keep, Error& error);
};
