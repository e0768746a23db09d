/*
 * Binds the window's presenter and event functions into one constant table.
 */
#include "host/sdl2/window_display.h"

#include "host/sdl2/window.h"

const DisplayPort kWindowDisplay = {
    &kWindowPresenter,    true,           WindowPumpEvents, WindowWaitEvents,
    WindowCloseRequested, WindowSetTitle, WindowShowStatus};
