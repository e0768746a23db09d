// The window and device host as one table: the entry point of the module
// the programs load at run time, so that a run without a window or devices
// loads no display library at all.  This header includes no SDL header.
#pragma once

#include "app/shared/host_port.h"

struct SdlHost {
  // The program the module was built for: a module of the other program
  // (the other number backend) must not be used.
  const char* program;
  const DisplayPort* window;
  const DevicePort* devices;
  // The status strip's rows of text below the picture (0: none), set
  // before the window opens.
  void (*use_status_strip)(int rows);
  // --list-controllers; returns the exit status.
  int (*list_controllers)(const char* controls_file);
};

// The name of the module's one exported function, a SdlHostEntry.
constexpr const char* kSdlHostEntryName = "wingsim_sdl_host";
using SdlHostEntry = const SdlHost* (*)();

extern "C" const SdlHost* wingsim_sdl_host();
