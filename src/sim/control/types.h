// The shared value types of the simulation.
#pragma once

#include <cstdint>

#include "numeric/number.h"

// Three binary32 components: a point (p...) or a direction, velocity or
// force (v...).  Arithmetic on them is formed in binary64 and rounded once
// where a result is stored (ToF32).
struct Vector3 {
  F32 x, y, z;
};

// A pixel position, column x and row y; an array of them is a polygon's
// vertex list for the graphics device.
struct ScreenPoint {
  int16_t x, y;
};
