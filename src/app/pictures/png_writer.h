// Pictures of device pages as PNG files: 640 x 350, indexed colour with the
// sixteen palette colours, colour 0 shown as the given background colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/shared/error.h"
#include "sim/display/device/graphics.h"

// Writes page to path; false, with the reason in *error (when error is not
// null; the caller names the file), if the file could not be created or
// written completely; a partly written regular file is then removed.
bool WritePagePng(const char* path, const Page& page, int background_colour, Error& error);

// The PNG file of page, in a buffer the writer keeps until its next call:
// sets *bytes to it and returns its size.
size_t EncodePagePng(const Page& page, int background_colour, const uint8_t** bytes);
