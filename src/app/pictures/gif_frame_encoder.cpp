#include "app/pictures/gif_frame_encoder.h"

#include "sim/display/device/graphics.h"

namespace {

constexpr int kColourCount = 16;
constexpr int kColourBits = 4;

}  // namespace

void GifFillColours(int background_colour, GifColorType* colours) {
  for (int colour = 0; colour < kColourCount; ++colour) {
    const uint32_t rgb = PaletteRgb(colour == 0 ? background_colour : colour);
    colours[colour] =
        GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                     static_cast<GifByteType>(rgb)};
  }
}

int GifFrameEncoder::Append(GifFileType* gif, const GifByteType* data, int length) {
  std::vector<uint8_t>& out = *static_cast<GifFrameEncoder*>(gif->UserData)->out_;
  out.insert(out.end(), data, data + length);
  return length;
}

bool GifFrameEncoder::Open(int file_background, int* gif_error) {
  scratch_.reserve(256);
  out_ = &scratch_;
  gif_ = EGifOpen(this, Append, gif_error);
  if (gif_ == nullptr) return false;
  // giflib codes a frame without a colour map of its own only against the
  // file's: it is given one, with the file's header, which is thrown away.
  GifFillColours(file_background, colours_);
  ColorMapObject map{kColourCount, kColourBits, false, colours_};
  if (EGifPutScreenDesc(gif_, kScreenWidth, kScreenHeight, kColourBits, 0, &map) == GIF_ERROR) {
    *gif_error = gif_->Error;
    Close();
    return false;
  }
  return true;
}

bool GifFrameEncoder::Check(int result, GifFrameJob& job, const char* step) {
  if (result != GIF_ERROR) return true;
  job.gif_error = gif_->Error;
  job.failed_step = step;
  return false;
}

void GifFrameEncoder::Encode(GifFrameJob& job) {
  job.bytes.clear();
  job.gif_error = 0;
  out_ = &job.bytes;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame is drawn over the last
  control.UserInputFlag = false;
  control.DelayTime = job.delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  if (!Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
             job, "delay"))
    return;
  // giflib copies a frame's own colour map (an allocation): only frames
  // whose background differs from the file's have one.
  if (gif_->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if (job.own_colours) GifFillColours(job.background_colour, colours_);
  ColorMapObject map{kColourCount, kColourBits, false, colours_};
  const PixelRect& rect = job.rect;
  if (!Check(EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false,
                              job.own_colours ? &map : nullptr),
             job, "frame"))
    return;
  for (int y = 0; y < rect.height; ++y) {
    if (!Check(EGifPutLine(gif_, &job.pixels[y * rect.width], rect.width), job, "frame")) return;
  }
}

void GifFrameEncoder::Close() {
  if (gif_ == nullptr) return;
  out_ = &scratch_;
  scratch_.clear();
  int error = 0;
  EGifCloseFile(gif_, &error);  // its trailer goes to the scratch bytes
  gif_ = nullptr;
}
