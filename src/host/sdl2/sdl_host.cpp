/*
 * Gathers the window and device ports into one constant table, handed out by address.
 */
#include "host/sdl2/sdl_host.h"

#include "host/sdl2/joysticks.h"
#include "host/sdl2/window.h"
#include "host/sdl2/window_display.h"

#ifndef WINGSIM_PROGRAM
#define WINGSIM_PROGRAM ""
#endif

namespace {

const SdlHost kSdlHost = {WINGSIM_PROGRAM, &kWindowDisplay, &kSdlDevices, WindowUseStatusStrip,
                          ListControllers};

}  // namespace

// C linkage keeps the exported symbol equal to kSdlHostEntryName.
extern "C" [[gnu::visibility("default")]] const SdlHost* wingsim_sdl_host() { return &kSdlHost; }
