// The desktop window as the run layer's display: the window presenter and
// its events.
#pragma once

#include "app/shared/host_port.h"

extern const DisplayPort kWindowDisplay;
