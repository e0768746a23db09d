// The status line's figures measured from the simulation's state after a
// frame, as the flight plot defines them: height is the position's z above
// the resting height (so 0 on the ground), distance is horizontal from the
// pilot, airspeed the speed vector's length per frame times the frame rate.
// The arithmetic is the programs' own double type, so both programs show
// the same figures.
#pragma once

#include <cstdint>

#include "app/status/status_line.h"
#include "numeric/number.h"

// x rounded to the nearest whole number (halves away from zero), saturated
// to the int32_t range; NaN gives 0.  Integer code on the bits, the same in
// both programs.
int32_t RoundToInt32(F64 x);

// True when the airplane is above the ground (height above 0).
bool AirplaneInAir();

// The figures of the current state; fps is the run's frame rate (0,
// unpaced, counts as 30).
StatusFigures MeasureStatus(FlightPhase phase, int fps);
