// Pages, colours and the mode switches.  The presenter sees a page only when
// it is shown: on setvisualpage and when the background colour changes.
#include "display/device/device_state.h"

#include <cstring>

#include "platform/presenter.h"

namespace {

// What graphresult reports before initgraph has been called.
constexpr int kNotInitialised = -1;
// What graphresult reports when no display could be opened.
constexpr int kNotDetected = -2;

// Power-on state; ResetGraphics returns to it.
DeviceState device = {.pages = {},
                      .active_page = 0,
                      .visual_page = 0,
                      .background_colour = BLACK,
                      .colour = WHITE,
                      .fill_colour = WHITE,
                      .graph_result = kNotInitialised};

int ColourNumber(int colour) { return colour & 15; }

bool IsPageNumber(int page) { return page >= 0 && page < kPageCount; }

void PresentVisualPage() {
  GetPresenter()->show(device.pages[device.visual_page], device.background_colour);
}

}  // namespace

DeviceState& Device() { return device; }

void ResetGraphics() {
  std::memset(device.pages, 0, sizeof device.pages);
  device.active_page = 0;
  device.visual_page = 0;
  device.background_colour = BLACK;
  device.colour = WHITE;
  device.fill_colour = WHITE;
  device.graph_result = kNotInitialised;
}

void initgraph(int*, int*, const char*) {
  ResetGraphics();
  device.graph_result = GetPresenter()->open() ? 0 : kNotDetected;
}

int graphresult() { return device.graph_result; }

void restorecrtmode() { GetPresenter()->close(); }

void cleardevice() { std::memset(&ActivePage(), 0, sizeof(Page)); }

void setbkcolor(int colour) {
  device.background_colour = ColourNumber(colour);
  PresentVisualPage();
}

void setactivepage(int page) {
  if (IsPageNumber(page)) device.active_page = page;
}

void setvisualpage(int page) {
  if (!IsPageNumber(page)) return;
  device.visual_page = page;
  PresentVisualPage();
}

void setcolor(int colour) { device.colour = ColourNumber(colour); }

void setfillstyle(int, int colour) { device.fill_colour = ColourNumber(colour); }

const Page& GetPage(int page) { return device.pages[IsPageNumber(page) ? page : 0]; }
int GetActivePage() { return device.active_page; }
int GetVisualPage() { return device.visual_page; }
int GetBkColor() { return device.background_colour; }
int GetColor() { return device.colour; }
int GetFillColor() { return device.fill_colour; }
