// Where pictures become files: the PNG screenshot and captures, and the
// animated GIF.  A port: the run layer decides when a picture is written and
// under which name; the program chooses what writes it (app/pictures writes
// PNG and GIF; the page has no such files).
#pragma once

#include "app/shared/error.h"
#include "app/shared/frame_output.h"
#include "sim/display/device/graphics.h"

struct PictureFiles {
  // Writes page to path; false, with the reason in *error (when error is
  // not null; the caller names the file), if it could not be written.
  bool (*write_png)(const char* path, const Page& page, int background_colour, Error& error);
  // Starts the animated picture; false with the reason when it cannot.
  bool (*gif_open)(const char* path, int frames_per_second, Error& error);
  // Adds the shown page as the next frame; false with the reason when the
  // picture failed just now (told once: later frames are dropped).
  bool (*gif_write_frame)(Error& error);
  // Ends the picture; with replace it is put in place.  False when anything
  // failed; error holds what was not told yet.
  bool (*gif_close)(bool replace, Error& error);
};

// nullptr: no picture files (every one asked for fails, saying so).
void SetPictureFiles(const PictureFiles* files);
const PictureFiles& Pictures();

// The animated GIF (--gif) among the run's per-frame outputs.
extern const FrameOutput kGifOutput;
