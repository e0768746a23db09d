// The run's per-frame outputs, walked in the order of their table: opened,
// written after each frame, closed.  Their failures are told here, as they
// happen.
#pragma once

#include <cstdint>

#include "app/shared/error.h"
#include "app/shared/options.h"

// False at the first output that cannot be opened, with the reason.
bool OpenFrameOutputs(const Options& options, Error& error);
// Tells each output's failure.
void WriteFrameOutputs(int32_t frame, int key);
// Closes every output and tells what went wrong; false when any output is
// not whole.  keep: the run ended without an error.
bool CloseFrameOutputs(bool keep);
