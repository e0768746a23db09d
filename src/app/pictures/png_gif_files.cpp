/*
 * Gathers the PNG and GIF writers' functions in one table.
 */
#include "app/pictures/png_gif_files.h"

#include "app/pictures/gif_writer.h"
#include "app/pictures/png_writer.h"

// Entries are matched by position, so their order matters.
const PictureFiles kPngGifFiles = {WritePagePng, GifOpen, GifWriteFrame, GifClose};
