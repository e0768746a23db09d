// Clipped pixel primitives on the active page, used by the drawing
// operations.  Every write goes through these, so nothing lands off the page.
#pragma once

#include <cstdint>

// Pixels x_left..x_right (both included) of row y; the part off the page is
// dropped, and nothing is drawn when x_left > x_right.
void FillSpan(int y, int x_left, int x_right, int colour);

// The line from (x1, y1) to (x2, y2), both ends included; exactly the pixels
// of the whole line that lie on the page, for any int endpoints.
void PlotLine(int x1, int y1, int x2, int y2, int colour);
