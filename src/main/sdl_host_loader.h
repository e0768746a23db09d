// Finds and loads the window and device host (a module linked with SDL2 and
// X11) only when a run needs a window or devices.
#pragma once

#include "app/shared/error.h"

struct SdlHost;

// The module beside the program (a build tree), or in ../lib/wingsim or
// ../lib/games/wingsim (an installed program, in bin/ or games/).  nullptr with the reason in error
// when it is missing, its libraries cannot be loaded or it is another
// program's.  Loaded once; later calls return the same table.
const SdlHost* LoadSdlHost(const char* program_folder, Error& error);
