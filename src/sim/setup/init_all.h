#pragma once

#include "sim/setup/read_params.h"

// How start-up went: the airplane file, then graphics.
struct StartUp {
  ParamsResult params;
  bool graphics_on = true;  // false: "Could not initialize graphics!" was written
  bool Succeeded() const { return params.outcome == ParamsOutcome::kRead && graphics_on; }
};

// One-time start-up: parameters, model and scenery, derived values,
// graphics on, backups.  Stops at the first failure and reports it.
StartUp InitAll(const char* name);
// The part of start-up that depends on nothing outside: the model, the
// scenery, the scenery sizes and the gravity vector, from the parameters.
void BuildWorld();
