// For tests of the simulation core alone (core_support.cpp implements the
// helpers of test_support.h on the core's own ports): keys are queued in
// memory, airplane files are texts held in memory, the console's text is
// kept, and there are no frame hooks and no presenter.
#pragma once

#include <string>

#include "support/test_support.h"

// An airplane file called name, holding text, for the airplane-text port
// (until the end of the test program).
void SetAirplaneFile(const std::string& name, const std::string& text);
// The text the core wrote to the console (and its errors) since FreshStart.
const std::string& ConsoleText();
