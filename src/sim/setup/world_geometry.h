// The fixed geometry of the world: the airplane model and the scenery.
#pragma once

#include "sim/control/state.h"

extern const Vector3 kModelPoints[kAirplanePoints];
extern const Vector3 kSceneryPoints[kBoxPoints];
