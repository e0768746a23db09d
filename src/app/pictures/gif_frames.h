// The arithmetic of an animated picture of the flight: how long each frame
// shows, and which part of the picture a frame changed.
#pragma once

#include <cstdint>

#include "sim/display/device/graphics.h"

// GIF delays are whole hundredths of a second.  Frame k shows from
// round(k * 100 / fps) to round((k + 1) * 100 / fps) hundredths, so the
// delays vary (3, 3, 4, ... at 30 frames a second) and the first n frames
// always last n / fps seconds to within half a hundredth.
int GifFrameDelay(int32_t frame, int frames_per_second);

struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The smallest rectangle holding every pixel where the pages differ; the
// single pixel at the top left when they do not differ at all (a GIF frame
// needs at least one pixel).
PixelRect ChangedRect(const Page& before, const Page& after);
