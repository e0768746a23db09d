// One of the run's per-frame outputs (the trace, the recording, the
// pictures, the autopilot's lines...): opened when graphics first opens,
// written after every frame flown for the first time, closed at the end of
// the run.  Each output defines its entry beside its code; the run walks
// the table of them (app/run/frame_outputs.cpp).  A null member: nothing to
// do at that point.
#pragma once

#include <cstdint>

#include "app/shared/options.h"

struct FrameOutput {
  // Opens what the options ask for (nothing asked: true); false when it
  // cannot (reported).
  bool (*open)(const Options& options);
  // After frame is drawn; key: the key this frame's keyboard read took, or
  // -1.
  void (*after_frame)(int32_t frame, int key);
  // keep: the run ended without an error so far, so a finished file may
  // replace the old one.  False when anything failed (reported).
  bool (*close)(bool keep);
};
