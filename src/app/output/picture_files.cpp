/*
 * Sends picture writing through a replaceable table of functions, which at first refuses PNG and
 * GIF output. The GIF functions at the end fetch the table anew on each call, so changing it
 * between opening and closing a GIF would split one picture between two writers.
 */
#include "app/output/picture_files.h"

namespace {

bool NoPng(const char*, const Page&, int, Error& error) {
  return Fail(error, "PNG pictures cannot be written by this program");
}

bool NoGif(const char* path, int, Error& error) {
  return Fail(error, "%s: GIF pictures cannot be written by this program", path);
}

// This table never opens a GIF, so adding a frame and closing have nothing to do and succeed.
bool NoFrame(Error&) { return true; }
bool NothingToClose(bool, Error&) { return true; }

const PictureFiles kNoPictureFiles = {NoPng, NoGif, NoFrame, NothingToClose};
const PictureFiles* picture_files = &kNoPictureFiles;

}  // namespace

void SetPictureFiles(const PictureFiles* files) {
  // Only the pointer is kept, so the table must outlive its use.
  picture_files = files != nullptr ? files : &kNoPictureFiles;
}

const PictureFiles& Pictures() { return *picture_files; }

namespace {

bool OpenGif(const Options& options, Error& error) {
  return options.gif_file == nullptr || Pictures().gif_open(options.gif_file, options.fps, error);
}

bool WriteGifFrame(int32_t, int, Error& error) { return Pictures().gif_write_frame(error); }

// A run that ended with an error leaves the old GIF as it was.
bool CloseGif(bool keep, Error& error) { return Pictures().gif_close(keep, error); }

}  // namespace

const FrameOutput kGifOutput = {OpenGif, WriteGifFrame, CloseGif};
