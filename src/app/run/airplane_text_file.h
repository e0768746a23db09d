// The airplane file read from the file system, line by line.
#pragma once

#include "sim/setup/airplane_text.h"

extern const AirplaneText kAirplaneFiles;
