#include "app/pictures/gif_writer.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/output/output_file.h"
#include "app/output/output_paths.h"
#include "app/pictures/gif_frame_pool.h"
#include "app/pictures/gif_frames.h"

namespace {

constexpr int kColourCount = 16;
constexpr int kColourBits = 4;
constexpr int kDefaultFramesPerSecond = 30;

struct GifState {
  OutputFile out;
  GifFileType* gif = nullptr;
  const char* path = nullptr;
  Replacement replacement;  // its target is empty when path is written in place
  int frames_per_second = kDefaultFramesPerSecond;
  int32_t frames_submitted = 0;  // to the encoders
  int file_background = 0;       // the background colour of the file's colour map
  int shown_background = 0;
  bool failed = false;
  // Where a failure is told, while GifWriteFrame or GifClose runs (the
  // encoded frames are written from within both).
  Error* error = nullptr;
  // The picture as a viewer shows it after the frames so far.
  Page shown;
  GifColorType colours[kColourCount];
};

GifState state;

int WriteToFile(GifFileType* gif, const GifByteType* data, int length) {
  OutputFileWrite(*static_cast<OutputFile*>(gif->UserData), data, static_cast<size_t>(length));
  return length;
}

// Only the first failure is told: the picture is lost from there on.
void FailPicture(const char* what, int gif_error) {
  if (!state.failed && state.error != nullptr)
    Fail(*state.error, "error writing '%s': %s: %s", state.path, what, GifErrorString(gif_error));
  state.failed = true;
}

bool Check(int result, const char* what) {
  if (result == GIF_ERROR) FailPicture(what, state.gif->Error);
  return result != GIF_ERROR;
}

// Colour 0 shows as the background colour, as on the screen.
void FillColours(int background_colour) { GifFillColours(background_colour, state.colours); }

// A regular file (or one a symbolic link points to) is replaced only by a
// whole picture: it is written beside it and renamed over it at the end.
// Anything else, a device or a FIFO, is written through its name.
bool CreateFile(const char* path, Error& error) {
  Error reason;
  if (!CreateReplacement(path, false, state.replacement, reason))
    return Fail(error, "cannot write '%s': %s", path, reason.text);
  const bool in_place = state.replacement.target.empty();
  errno = 0;
  std::FILE* file = std::fopen(in_place ? path : state.replacement.temporary.c_str(), "wb");
  if (file == nullptr) {
    FailErrno(error, errno != 0 ? errno : EIO, "cannot write '%s'", path);
    if (!in_place) std::remove(state.replacement.temporary.c_str());
    return false;
  }
  OutputFileAdopt(state.out, file, path);
  return true;
}

// The Netscape application block: play the frames over and over.
bool PutLoopForever() {
  static const GifByteType kName[] = "NETSCAPE2.0";
  static const GifByteType kLoopForever[] = {1, 0, 0};
  return Check(EGifPutExtensionLeader(state.gif, APPLICATION_EXT_FUNC_CODE), "loop") &&
         Check(EGifPutExtensionBlock(state.gif, 11, kName), "loop") &&
         Check(EGifPutExtensionBlock(state.gif, 3, kLoopForever), "loop") &&
         Check(EGifPutExtensionTrailer(state.gif), "loop");
}

bool PutScreen(int background_colour) {
  FillColours(background_colour);
  ColorMapObject map{kColourCount, kColourBits, false, state.colours};
  state.file_background = background_colour;
  EGifSetGifVersion(state.gif, true);
  return Check(EGifPutScreenDesc(state.gif, kScreenWidth, kScreenHeight, kColourBits, 0, &map),
               "screen") &&
         PutLoopForever();
}

// An encoded frame goes to the file, or its error is reported.
void WriteEncodedFrame(GifFrameJob& job) {
  if (state.failed) return;
  if (job.gif_error != 0) {
    FailPicture(job.failed_step, job.gif_error);
    return;
  }
  OutputFileWrite(state.out, job.bytes.data(), job.bytes.size());
}

// The encoders start with the file's colour map, at the first frame.
bool StartEncoders() {
  int error = 0;
  if (GifPoolOpen(GifThreadCount(), state.file_background, WriteEncodedFrame, &error)) return true;
  FailPicture("frame", error);
  return false;
}

// The frame thread keeps the picture as shown and hands the changed
// rectangle to the encoders.
void SubmitFrame(const Page& page, const PixelRect& rect, int background_colour) {
  GifFrameJob& job = GifPoolNextJob();
  job.delay = GifFrameDelay(state.frames_submitted, state.frames_per_second);
  job.rect = rect;
  job.background_colour = background_colour;
  job.own_colours = background_colour != state.file_background;
  const size_t width = static_cast<size_t>(rect.width);
  for (int y = 0; y < rect.height; ++y) {
    const uint8_t* row = &page.pixel[rect.top + y][rect.left];
    std::memcpy(&job.pixels[static_cast<size_t>(y) * width], row, width);
    std::memcpy(&state.shown.pixel[rect.top + y][rect.left], row, width);
  }
  GifPoolSubmit();
}

PixelRect RectToStore(const Page& page, int background_colour) {
  const bool whole = state.frames_submitted == 0 || background_colour != state.shown_background;
  return whole ? PixelRect{0, 0, kScreenWidth, kScreenHeight} : ChangedRect(state.shown, page);
}

bool WrittenInPlace() { return state.replacement.target.empty(); }

// The old file, if any, stays as it was; a device or FIFO keeps what it
// was sent.  A write error is told after any failure before it.
void DiscardFile(Error& error) {
  Error closing;
  if (!OutputFileClose(state.out, closing)) FailAlso(error, "%s", closing.text);
  if (!WrittenInPlace()) std::remove(state.replacement.temporary.c_str());
}

}  // namespace

bool GifOpen(const char* path, int frames_per_second, Error& error) {
  state.path = path;
  state.frames_per_second = frames_per_second > 0 ? frames_per_second : kDefaultFramesPerSecond;
  state.frames_submitted = 0;
  state.failed = false;
  if (!CreateFile(path, error)) return false;
  int gif_error = 0;
  state.gif = EGifOpen(&state.out, WriteToFile, &gif_error);
  if (state.gif == nullptr) {
    Fail(error, "cannot write '%s': %s", path, GifErrorString(gif_error));
    DiscardFile(error);
    return false;
  }
  return true;
}

bool GifIsOpen() { return state.gif != nullptr; }

namespace {

void AddFrame() {
  const Page& page = GetPage(GetVisualPage());
  const int background_colour = GetBkColor();
  if (state.frames_submitted == 0 && !(PutScreen(background_colour) && StartEncoders())) return;
  const PixelRect rect = RectToStore(page, background_colour);
  SubmitFrame(page, rect, background_colour);
  state.shown_background = background_colour;
  ++state.frames_submitted;
}

}  // namespace

bool GifWriteFrame(Error& error) {
  if (state.gif == nullptr || state.failed) return true;
  state.error = &error;
  AddFrame();
  state.error = nullptr;
  return !state.failed;
}

bool GifClose(bool replace, Error& error) {
  if (state.gif == nullptr) return true;
  state.error = &error;
  // Every frame handed over is in the file before it ends, however the run
  // ended.
  if (GifPoolIsOpen()) {
    GifPoolDrain();
    GifPoolClose();
  }
  // A run that ended before its first frame: a picture without frames.
  if (replace && !state.failed && state.frames_submitted == 0) PutScreen(GetBkColor());
  int gif_error = 0;
  if (EGifCloseFile(state.gif, &gif_error) == GIF_ERROR) FailPicture("end", gif_error);
  state.gif = nullptr;
  state.error = nullptr;
  if (state.failed || !replace) {
    DiscardFile(error);
    return !state.failed;
  }
  if (!OutputFileClose(state.out, error)) {
    if (!WrittenInPlace()) std::remove(state.replacement.temporary.c_str());
    return false;
  }
  Error put_error;
  if (WrittenInPlace() || PutReplacementInPlace(state.replacement, put_error)) return true;
  return Fail(error, "cannot write '%s': %s", state.path, put_error.text);
}
