#pragma once

// The title and help screen; returns after one key, with page 0 cleared,
// active and shown and a light grey background.  False when the input
// ended before a key came (the screen is left as it is).
bool ShowIntroScreen();
