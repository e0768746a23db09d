// What the frame loop asks of the program around it: pacing, the input
// script, the trace and the pictures.  A port: the run layer fills it in at
// start-up; without one the loop runs bare (tests of the core alone).
#pragma once

#include <cstdint>

struct FrameHooks {
  // At the start of every frame, before the keyboard is read: waits for the
  // frame's deadline when paced, gathers window events and queues the
  // script's keys for this frame.  Returns the frame to run: frame, or an
  // earlier one when the run layer put the state back to fly the flight
  // again from there (a replay jumping back).
  int32_t (*before_frame)(int32_t frame);
  // Between the keyboard read and the flight step: joysticks and scripted
  // control lines move the controls, so their values take effect in the
  // same frame.
  void (*before_flight_step)(int32_t frame);
  // After the frame is drawn: trace line, captured picture.
  void (*after_frame)(int32_t frame);
  // True when the run must end after this frame without the quit key
  // (--frames reached, window closed, a signal).
  bool (*stop_requested)();
};

// nullptr: the bare loop, which stops only on the quit key.
void SetFrameHooks(const FrameHooks* hooks);
const FrameHooks& GetFrameHooks();
