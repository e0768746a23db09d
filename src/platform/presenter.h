// Where the graphics device's pictures go: the window or nowhere (headless).
// The device calls these; the program chooses the presenter at start-up.
#pragma once

#include "display/device/graphics.h"

struct Presenter {
  bool (*open)();  // false when no display can be opened
  void (*show)(const Page& page, int background_colour);
  void (*close)();
};

// The presenter used by initgraph and friends; the headless one by default.
void SetPresenter(const Presenter* presenter);
const Presenter* GetPresenter();
extern const Presenter kHeadlessPresenter;
