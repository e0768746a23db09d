// The picture files as PNG (png_writer.h) and animated GIF (gif_writer.h).
#pragma once

#include "app/output/picture_files.h"

extern const PictureFiles kPngGifFiles;
