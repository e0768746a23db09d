#pragma once

// One-time start-up: parameters, model and scenery, derived values,
// graphics on, backups.  Ends the program itself when start-up fails.
void InitAll(const char* name);
// The part of start-up that depends on nothing outside: the model, the
// scenery, the scenery sizes and the gravity vector, from the parameters.
void BuildWorld();
