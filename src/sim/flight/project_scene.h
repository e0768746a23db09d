#pragma once

#include "sim/control/types.h"

// Places the model and its shadow, sets the visibility flags, aims the view
// and writes the screen points of the frame.
void ProjectScene();
// The view basis of the last ProjectScene (right, up, forward).
const Vector3* ViewBasis();
