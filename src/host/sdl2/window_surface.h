// The picture drawn straight into the window's own surface: the 640 x 350
// page stretched to a 4:3 area, as large as the window allows and centred,
// with nearest-neighbour pixels, and the status strip below it, as wide.  Only the rows of the page
// that changed since the last picture are drawn and sent to the display.
#pragma once

#include <SDL.h>

#include "sim/display/device/graphics.h"

// Draws the rows of page that differ from the picture shown (all of them
// when the background colour or the window's size changed).
void SurfaceShowPage(SDL_Window* window, const Page& page, int background_colour);
// Draws the whole picture again, e.g. after the window was uncovered.
void SurfaceRedraw(SDL_Window* window);
// Forgets the picture shown: the next page is drawn whole.
void SurfaceForget();

struct StatusLine;
// The rows of the status strip below the picture (before the window
// opens; 0 for none), and the smallest window height that shows every row
// of both.
void SurfaceUseStrip(int rows);
int SurfaceSmallestHeight();
// Draws the status line's changed characters into the strip; they are sent
// to the display with the next picture, or by SurfaceSendStrip (drawn with
// the next whole picture when none is up).
void SurfaceShowStatus(SDL_Window* window, const StatusLine& status);
void SurfaceSendStrip(SDL_Window* window);
