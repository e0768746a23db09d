#pragma once

// One-time start-up: parameters, model and scenery, derived values,
// graphics on, backups.  Ends the program itself when start-up fails.
void InitAll(const char* name);
