// The state a flight starts from, kept so the same flight can be flown
// again from its first frame: every simulation global and the graphics
// device, copied whole.  A flight is deterministic, so flying it again with
// the same keys gives the same frames bit for bit.
#pragma once

// Keeps the current state as the start of the flight.
void SaveFlightStart();
// Puts the kept state back (nothing is presented).
void RestoreFlightStart();
