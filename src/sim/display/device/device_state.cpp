// Pages, colours and the mode switches.  The presenter sees a page only when
// it is shown: on setvisualpage and when the background colour changes.
#include "sim/display/device/device_state.h"

#include "sim/display/device/presenter.h"

namespace {

// What graphresult reports before initgraph has been called.
constexpr int kNotInitialised = -1;
// What graphresult reports when no display could be opened.
constexpr int kNotDetected = -2;

int ColourNumber(int colour) { return colour & 15; }

bool IsPageNumber(int page) { return page >= 0 && page < kPageCount; }

void PresentVisualPage() {
  GetPresenter()->show(the_device.pages[the_device.visual_page], the_device.background_colour);
}

}  // namespace

// Zero-initialised, so that the pages are in no file and cost no memory
// until they are drawn on; the power-on state of the rest is set before
// main.
DeviceState the_device;

namespace {

void ResetSettings() {
  for (DrawnSpans& spans : the_device.drawn) spans = NothingDrawn();
  the_device.active_page = 0;
  the_device.visual_page = 0;
  the_device.background_colour = BLACK;
  the_device.colour = WHITE;
  the_device.fill_colour = WHITE;
  the_device.graph_result = kNotInitialised;
}

[[maybe_unused]] const bool powered_on = (ResetSettings(), true);

}  // namespace

// Back to the power-on state.  Each page is cleared only where it was drawn
// on: a page never drawn on is never touched.
void ResetGraphics() {
  for (int page = 0; page < kPageCount; ++page) {
    ClearPage(the_device.pages[page], the_device.drawn[page]);
  }
  ResetSettings();
}

void initgraph(int*, int*, const char*) {
  ResetGraphics();
  the_device.graph_result = GetPresenter()->open() ? 0 : kNotDetected;
}

int graphresult() { return the_device.graph_result; }

void restorecrtmode() { GetPresenter()->close(); }

void setbkcolor(int colour) {
  the_device.background_colour = ColourNumber(colour);
  PresentVisualPage();
}

void setactivepage(int page) {
  if (IsPageNumber(page)) the_device.active_page = page;
}

void setvisualpage(int page) {
  if (!IsPageNumber(page)) return;
  the_device.visual_page = page;
  PresentVisualPage();
}

void setcolor(int colour) { the_device.colour = ColourNumber(colour); }

void setfillstyle(int, int colour) { the_device.fill_colour = ColourNumber(colour); }

const Page& GetPage(int page) { return the_device.pages[IsPageNumber(page) ? page : 0]; }
int GetActivePage() { return the_device.active_page; }
int GetVisualPage() { return the_device.visual_page; }
int GetBkColor() { return the_device.background_colour; }
int GetColor() { return the_device.colour; }
int GetFillColor() { return the_device.fill_colour; }
