#pragma once

// The title and help screen; returns after one key, with page 0 cleared,
// active and shown and a light grey background.  False when the input
// ended before a key came (the screen is left as it is).
bool ShowIntroScreen();

// The intro picture drawn on the active page, nothing presented: what
// ShowIntroScreen shows, and what the program's icon is made from.
void DrawIntroScreen();
