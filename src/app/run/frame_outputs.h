// The run's per-frame outputs, walked in the order of their table: opened,
// written after each frame, closed.
#pragma once

#include <cstdint>

#include "app/shared/options.h"

// False at the first output that cannot be opened (reported).
bool OpenFrameOutputs(const Options& options);
void WriteFrameOutputs(int32_t frame, int key);
// Closes every output; false when any failed (reported).  keep: the run
// ended without an error.
bool CloseFrameOutputs(bool keep);
