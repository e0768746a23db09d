#include "host/sdl2/window_display.h"

#include "host/sdl2/joysticks.h"
#include "host/sdl2/window.h"

const DisplayPort kWindowDisplay = {
    &kWindowPresenter,    true,           WindowPumpEvents, WindowWaitEvents,
    WindowCloseRequested, WindowSetTitle, WindowShowStatus};

const DevicePort kSdlDevices = {DevicesOpen, DevicesReadFrame, DevicesClose};
