// What the frame loop asks of the program around it: pacing, the input
// script, the trace and the pictures.  Implemented by the platform layer.
#pragma once

#include <cstdint>

// Called at the start of every frame, before the keyboard is read: waits for
// the frame's deadline when paced, gathers window events and queues the
// script's keys for this frame.
void HostBeforeFrame(int32_t frame);
// Called between the keyboard read and the flight step: joysticks and
// scripted control lines move the controls, so their values take effect in
// the same frame.
void HostBeforeFlightStep(int32_t frame);
// Called after the frame is drawn: trace line, captured picture.
void HostAfterFrame(int32_t frame);
// True when the run must end after this frame without the quit key
// (--frames reached, window closed, a signal).
bool HostStopRequested();
