#pragma once

// The title and help screen; returns after one key, with page 0 cleared,
// active and shown and a light grey background.
void ShowIntroScreen();
