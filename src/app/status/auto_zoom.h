// Auto-zoom: the run types the zoom keys '+' and '-' itself to keep the
// airplane's drawn size (the larger side of the box around its projected
// points) within a band.  A key is typed when the size has stayed outside
// the band for a short dwell, at most one a frame, and only into an empty
// key queue, so the pilot's keys always come first.  The band is wider
// than one zoom step (a factor of 2), so a step brings the size inside
// without crossing the other edge: it never flips back and forth.  The keys
// go through the key queue like typed ones and are recorded, so the flight
// replays exactly without auto-zoom.
#pragma once

#include <cstdint>

constexpr int kAutoZoomSmallest = 16;  // pixels: below, it zooms in
constexpr int kAutoZoomLargest = 48;   // pixels: above, it zooms out
constexpr int kAutoZoomDwellFrames = 8;
// The zoom it reaches, in doublings from the airplane file's zoom.
constexpr int kAutoZoomFewestSteps = -3;
constexpr int kAutoZoomMostSteps = 5;

struct AutoZoomRule {
  int frames_below = 0;
  int frames_above = 0;
};

// After a frame that drew the airplane size pixels large at zoom_steps
// doublings: '+', '-' or 0 for the key it wants typed.  Call AutoZoomTyped
// when the key went into the queue.
char AutoZoomWanted(AutoZoomRule& rule, int size, int zoom_steps);
void AutoZoomTyped(AutoZoomRule& rule);

// The size the current frame drew the airplane, in pixels.
int AirplaneDrawnSize();
// The current zoom in doublings from the airplane file's.
int ZoomSteps();

// The run's auto-zoom: on with --auto-zoom, toggled by its key (see
// RouteAutoZoomToggle).
void AutoZoomSetOn(bool on);
bool AutoZoomOn();
// Before frame, after the frame's own keys are queued: types a zoom key
// when the state after the previous frame asks for one.
void AutoZoomBeforeFrame(int32_t frame);
