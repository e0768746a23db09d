#include "app/output/picture_files.h"

#include "app/shared/error_report.h"

namespace {

bool NoPng(const char*, const Page&, int, Error& error) {
  return Fail(error, "PNG pictures cannot be written by this program");
}

bool NoGif(const char* path, int) {
  ReportError("%s: GIF pictures cannot be written by this program", path);
  return false;
}

void NoFrame() {}
bool NothingToClose(bool) { return true; }

const PictureFiles kNoPictureFiles = {NoPng, NoGif, NoFrame, NothingToClose};
const PictureFiles* picture_files = &kNoPictureFiles;

}  // namespace

void SetPictureFiles(const PictureFiles* files) {
  picture_files = files != nullptr ? files : &kNoPictureFiles;
}

const PictureFiles& Pictures() { return *picture_files; }

namespace {

bool OpenGif(const Options& options) {
  return options.gif_file == nullptr || Pictures().gif_open(options.gif_file, options.fps);
}

void WriteGifFrame(int32_t, int) { Pictures().gif_write_frame(); }

// A run that ended with an error leaves the old GIF as it was.
bool CloseGif(bool keep) { return Pictures().gif_close(keep); }

}  // namespace

const FrameOutput kGifOutput = {OpenGif, WriteGifFrame, CloseGif};
