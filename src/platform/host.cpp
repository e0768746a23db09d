// Provisional host: no pacing, no script, no trace.
#include "control/host.h"

void HostBeforeFrame(int32_t) {}
void HostAfterFrame(int32_t) {}
bool HostStopRequested() { return false; }
