#include "app/pictures/gif_writer.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/output/output_file.h"
#include "app/output/output_paths.h"
#include "app/pictures/gif_frames.h"
#include "app/shared/error_report.h"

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
  int32_t frames_written = 0;
  int file_background = 0;  // the background colour of the file's colour map
  int shown_background = 0;
  bool failed = false;
  // The picture as a viewer shows it after the frames so far.
  Page shown;
  GifPixelType row[kScreenWidth];
  GifColorType colours[kColourCount];
};

GifState state;

int WriteToFile(GifFileType* gif, const GifByteType* data, int length) {
  OutputFileWrite(*static_cast<OutputFile*>(gif->UserData), data, static_cast<size_t>(length));
  return length;
}

void Fail(const char* what, int gif_error) {
  if (!state.failed)
    ReportError("error writing '%s': %s: %s", state.path, what, GifErrorString(gif_error));
  state.failed = true;
}

bool Check(int result, const char* what) {
  if (result == GIF_ERROR) Fail(what, state.gif->Error);
  return result != GIF_ERROR;
}

// Colour 0 shows as the background colour, as on the screen.
void FillColours(int background_colour) {
  for (int colour = 0; colour < kColourCount; ++colour) {
    const uint32_t rgb = PaletteRgb(colour == 0 ? background_colour : colour);
    state.colours[colour] =
        GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                     static_cast<GifByteType>(rgb)};
  }
}

// A regular file (or one a symbolic link points to) is replaced only by a
// whole picture: it is written beside it and renamed over it at the end.
// Anything else, a device or a FIFO, is written through its name.
bool CreateFile(const char* path) {
  Error error;
  if (!CreateReplacement(path, false, state.replacement, error)) {
    ReportError("cannot write '%s': %s", path, error.text);
    return false;
  }
  const bool in_place = state.replacement.target.empty();
  errno = 0;
  std::FILE* file = std::fopen(in_place ? path : state.replacement.temporary.c_str(), "wb");
  if (file == nullptr) {
    ReportError("cannot write '%s': %s", path, std::strerror(errno != 0 ? errno : EIO));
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

bool PutDelay(int32_t frame) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame is drawn over the last
  control.UserInputFlag = false;
  control.DelayTime = GifFrameDelay(frame, state.frames_per_second);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  return Check(
      EGifPutExtension(state.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
      "delay");
}

// A frame whose background differs from the file's carries its own colour
// map; giflib copies it (an allocation) only then.
bool PutImage(const PixelRect& rect, int background_colour) {
  if (state.gif->Image.ColorMap != nullptr) {
    GifFreeMapObject(state.gif->Image.ColorMap);
    state.gif->Image.ColorMap = nullptr;
  }
  ColorMapObject map{kColourCount, kColourBits, false, state.colours};
  const bool own_colours = background_colour != state.file_background;
  if (own_colours) FillColours(background_colour);
  return Check(EGifPutImageDesc(state.gif, rect.left, rect.top, rect.width, rect.height, false,
                                own_colours ? &map : nullptr),
               "frame");
}

// giflib masks the pixels of a line in place: it gets a copy.
bool PutPixels(const Page& page, const PixelRect& rect) {
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    std::memcpy(state.row, &page.pixel[y][rect.left], static_cast<size_t>(rect.width));
    std::memcpy(&state.shown.pixel[y][rect.left], state.row, static_cast<size_t>(rect.width));
    if (!Check(EGifPutLine(state.gif, state.row, rect.width), "frame")) return false;
  }
  return true;
}

PixelRect RectToStore(const Page& page, int background_colour) {
  const bool whole = state.frames_written == 0 || background_colour != state.shown_background;
  return whole ? PixelRect{0, 0, kScreenWidth, kScreenHeight} : ChangedRect(state.shown, page);
}

bool WrittenInPlace() { return state.replacement.target.empty(); }

// The old file, if any, stays as it was; a device or FIFO keeps what it
// was sent.
void DiscardFile() {
  OutputFileClose(state.out);
  if (!WrittenInPlace()) std::remove(state.replacement.temporary.c_str());
}

}  // namespace

bool GifOpen(const char* path, int frames_per_second) {
  state.path = path;
  state.frames_per_second = frames_per_second > 0 ? frames_per_second : kDefaultFramesPerSecond;
  state.frames_written = 0;
  state.failed = false;
  if (!CreateFile(path)) return false;
  int error = 0;
  state.gif = EGifOpen(&state.out, WriteToFile, &error);
  if (state.gif == nullptr) {
    ReportError("cannot write '%s': %s", path, GifErrorString(error));
    DiscardFile();
    return false;
  }
  return true;
}

bool GifIsOpen() { return state.gif != nullptr; }

void GifWriteFrame() {
  if (state.gif == nullptr || state.failed) return;
  const Page& page = GetPage(GetVisualPage());
  const int background_colour = GetBkColor();
  if (state.frames_written == 0 && !PutScreen(background_colour)) return;
  const PixelRect rect = RectToStore(page, background_colour);
  if (PutDelay(state.frames_written) && PutImage(rect, background_colour) &&
      PutPixels(page, rect)) {
    state.shown_background = background_colour;
    ++state.frames_written;
  }
}

bool GifClose(bool replace) {
  if (state.gif == nullptr) return true;
  // A run that ended before its first frame: a picture without frames.
  if (replace && !state.failed && state.frames_written == 0) PutScreen(GetBkColor());
  int error = 0;
  if (EGifCloseFile(state.gif, &error) == GIF_ERROR) Fail("end", error);
  state.gif = nullptr;
  if (state.failed || !replace) {
    DiscardFile();
    return !state.failed;
  }
  if (!OutputFileClose(state.out)) {
    if (!WrittenInPlace()) std::remove(state.replacement.temporary.c_str());
    return false;
  }
  Error put_error;
  if (WrittenInPlace() || PutReplacementInPlace(state.replacement, put_error)) return true;
  ReportError("cannot write '%s': %s", state.path, put_error.text);
  return false;
}
