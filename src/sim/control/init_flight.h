#pragma once

// Puts the flight back to its start: on the ground, level, nose toward +y,
// sticks centred, throttle closed, the start-up drag and zoom.
void InitFlight();
// fBoxWidth[k] = (fG / 6) / horizontal distance of pBox[k], for every k.
void UpdateBoxWidths();
