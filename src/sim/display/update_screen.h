#pragma once

// Draws the frame on the hidden page and shows it.
void UpdateScreen();
