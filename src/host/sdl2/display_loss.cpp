#include "host/sdl2/display_loss.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "app/run/run.h"
#include "app/shared/error_report.h"

namespace {

bool lost = false;

// The X library ends the program when this returns: the run is finished
// here instead, its files closed, without another word to the server.
[[noreturn]] int OnLostConnection(Display*) {
  lost = true;
  ReportError("the connection to the display was lost");
  std::exit(RunClose(1));
}

}  // namespace

void WatchForLostDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // The handler is the X library's, shared with the connection SDL opened.
  if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnLostConnection);
}

bool DisplayLost() { return lost; }
