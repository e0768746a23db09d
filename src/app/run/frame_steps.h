// The run layer's part of every frame: pacing and window events, scripted
// keys and control lines, devices, the trace and the pictures, and when to
// stop.
#pragma once

#include "sim/control/frame_hooks.h"

extern const FrameHooks kRunFrameHooks;
