// Where the graphics device's pictures go: a window, a canvas, or nowhere
// (headless).  A port: the device calls these; the program chooses the
// presenter at start-up.
#pragma once

#include "sim/display/device/graphics.h"

struct Presenter {
  bool (*open)();  // false when no display can be opened
  void (*show)(const Page& page, int background_colour);
  void (*close)();
};

// nullptr: the null presenter, which opens and shows nothing.
void SetPresenter(const Presenter* presenter);
const Presenter* GetPresenter();
