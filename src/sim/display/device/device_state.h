// The device's memory and drawing state, shared by the drawing operations.
#pragma once

#include <cstdint>

#include "sim/display/device/graphics.h"

struct DeviceState {
  Page pages[kPageCount];
  int active_page;
  int visual_page;
  int background_colour;
  int colour;
  int fill_colour;
  int graph_result;
};

// The one device; reached inline because every pixel write goes through it.
extern DeviceState the_device;
inline DeviceState& Device() { return the_device; }

// The page that drawing goes to.
inline Page& ActivePage() { return Device().pages[Device().active_page]; }
