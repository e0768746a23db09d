// The graphics device: two 640 x 350 pages of 16-colour pixels in memory and
// the drawing operations the frames and the intro screen use.  Integer
// arithmetic only; everything is clipped to the screen, so no argument can
// write outside a page.  Opening, closing and showing a page go through the
// presenter (presenter.h): a window, or nothing at all when headless.
#pragma once

#include <cstdint>

#include "sim/control/types.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kPageCount = 2;

enum Colour : int {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  CYAN = 3,
  RED = 4,
  MAGENTA = 5,
  BROWN = 6,
  LIGHTGRAY = 7,
  DARKGRAY = 8,
  LIGHTBLUE = 9,
  LIGHTGREEN = 10,
  LIGHTCYAN = 11,
  LIGHTRED = 12,
  LIGHTMAGENTA = 13,
  YELLOW = 14,
  WHITE = 15,
};

constexpr int EGA = 3;    // graphics driver
constexpr int EGAHI = 1;  // 640 x 350, 16 colours, 2 pages
constexpr int SOLID_FILL = 1;

// Puts the device in its power-on state and opens the presenter;
// graphresult() tells whether it worked (0) or not (-2).  Before the first
// initgraph, graphresult() is -1.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
// Closes the presenter (back to the text console).
void restorecrtmode();

void cleardevice();  // active page := colour 0 (shown as the background colour)
// Colour 0 shows as this colour from now on; the shown page is presented
// again at once, as its look changes.
void setbkcolor(int colour);
// Page numbers other than 0 and 1 are ignored.
void setactivepage(int page);
void setvisualpage(int page);  // and presents it
// Colours are taken modulo 16.  Every fill is solid: the pattern is ignored.
void setcolor(int colour);
void setfillstyle(int pattern, int colour);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
// Inside by the even-odd rule, a pixel being inside when its centre is;
// then the outline, closing edge included.  At most 256 vertices are used.
void fillpoly(int count, const ScreenPoint* vertices);
void fillellipse(int x, int y, int x_radius, int y_radius);
void outtextxy(int x, int y, const char* text);

// What the presenters, the picture writer and the tests read.
struct Page {
  uint8_t pixel[kScreenHeight][kScreenWidth];  // colour numbers 0..15
};
const Page& GetPage(int page);
int GetActivePage();
int GetVisualPage();
int GetBkColor();
int GetColor();
int GetFillColor();
// The RGB of a colour number in the default EGA palette, 0xRRGGBB.
uint32_t PaletteRgb(int colour);
// Puts the device back to its power-on state (pages black, page 0 active and
// shown, colours reset); for tests.
void ResetGraphics();
