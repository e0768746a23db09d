// The SDL2 window that shows the visual page.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/shared/error_report.h"
#include "host/sdl2/display_loss.h"
#include "host/sdl2/window.h"
#include "host/sdl2/window_surface.h"

namespace {

// The 640 x 350 picture filled a 4:3 screen: it is shown 640 x 480 at
// least, with the status strip below it; at first one and a half times.
constexpr int kLogicalWidth = 640;
constexpr int kInitialWidth = 960;
int InitialHeight() { return SurfaceSmallestHeight() * kInitialWidth / kLogicalWidth; }

SDL_Window* window = nullptr;
// SDL's drivers that run without showing anything to anyone: flying in one
// would wait at the intro for keys no one can type.  --headless is the way
// to fly without a window.
bool ShowsNothing(const char* driver) {
  return driver == nullptr || SDL_strcasecmp(driver, "dummy") == 0 ||
         SDL_strcasecmp(driver, "offscreen") == 0;
}

bool IsSet(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Only drivers that show the picture to someone: without a display SDL
// would otherwise settle for its invisible offscreen driver.  X and
// Wayland are tried only when their variable names a display, so that a
// missing display is not reported by their client libraries' own lines.
// The SDL_VIDEODRIVER variable still overrides this.
const char* DriversToTry() {
  const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
  if (x11 && wayland) return "x11,wayland,KMSDRM";
  if (x11) return "x11,KMSDRM";
  if (wayland) return "wayland,KMSDRM";
  return "KMSDRM";
}

void WindowClose();

bool WindowOpen() {
  // The program handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture goes straight into the window's surface, sent to the
  // display row band by row band; without this SDL would route the surface
  // through a GL texture, under X without a GPU a software GL drawing the
  // whole window every frame.  SDL_FRAMEBUFFER_ACCELERATION still overrides.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Set but empty counts as unset (SDL would pick its invisible driver,
  // and the variable, even empty, keeps SDL from taking the hint below).
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named != nullptr && named[0] == '\0') {
    unsetenv("SDL_VIDEODRIVER");
    named = nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, DriversToTry());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (named == nullptr && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
      ReportError("no display: set DISPLAY, or use --headless");
    } else {
      ReportError("no display: %s (set DISPLAY, or use --headless)", SDL_GetError());
    }
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    ReportError("no display: the video driver '%s' shows no window (use --headless)",
                SDL_GetCurrentVideoDriver());
    SDL_Quit();
    return false;
  }
  window = SDL_CreateWindow("wingsim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kInitialWidth, InitialHeight(), SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    ReportError("cannot open the window: %s", SDL_GetError());
    SDL_Quit();
    window = nullptr;
    return false;
  }
  // Smaller, the picture would lose rows and columns: the horizon and the
  // throttle bar are one pixel thin.
  SDL_SetWindowMinimumSize(window, kLogicalWidth, SurfaceSmallestHeight());
  WatchForLostDisplay();
  SDL_StartTextInput();
  // Black until the first page is shown.
  SurfaceForget();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    ReportError("cannot open the window: %s", SDL_GetError());
    WindowClose();
    return false;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  return true;
}

void WindowShow(const Page& page, int background_colour) {
  SurfaceShowPage(window, page, background_colour);
}

void WindowClose() {
  if (window == nullptr || DisplayLost()) return;
  SDL_StopTextInput();
  SDL_DestroyWindow(window);
  SDL_Quit();
  window = nullptr;
  SurfaceForget();
}

}  // namespace

const Presenter kWindowPresenter = {WindowOpen, WindowShow, WindowClose};

void WindowRedraw() {
  if (window != nullptr) SurfaceRedraw(window);
}

// A window manager keeps the window at its minimum size; without one, or
// with one that does not, the window is made that size again.
void WindowKeepMinimumSize() {
  if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int smallest_height = SurfaceSmallestHeight();
  if (width >= kLogicalWidth && height >= smallest_height) return;
  SDL_SetWindowSize(window, SDL_max(width, kLogicalWidth), SDL_max(height, smallest_height));
}

void WindowUseStatusStrip(int rows) { SurfaceUseStrip(rows); }

void WindowShowStatus(const StatusLine& status) {
  if (window != nullptr) SurfaceShowStatus(window, status);
}

void WindowSendStatus() {
  if (window != nullptr) SurfaceSendStrip(window);
}

void WindowToggleFullscreen() {
  if (window == nullptr) return;
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Under X11, SDL names the window in UTF-8 (the name window managers show)
// only when the character locale can hold the text; the program otherwise
// keeps the C locale, so a UTF-8 one is taken for the call.
void WindowSetTitle(const char* title) {
  if (window == nullptr) return;
  char kept[64] = "C";
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current != nullptr) std::snprintf(kept, sizeof kept, "%s", current);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(window, title);
  std::setlocale(LC_CTYPE, kept);
}
