// Headless: no window, no events; the pictures stay in the device's pages
// in memory and keys come only from the input script.
#pragma once

#include "app/shared/host_port.h"

extern const DisplayPort kHeadlessDisplay;
