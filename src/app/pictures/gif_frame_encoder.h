// One GIF frame encoded on its own: its delay, its image descriptor (with
// a colour map of its own when its background differs from the file's)
// and the LZW-coded pixels of its rectangle, as the bytes a file holds for
// it.  An encoder keeps its own giflib state, so encoders on different
// threads share nothing.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <vector>

#include "app/pictures/gif_frames.h"

// A frame to encode, and its bytes once encoded.
struct GifFrameJob {
  int delay = 0;  // hundredths of a second
  PixelRect rect;
  int background_colour = 0;
  bool own_colours = false;  // the background differs from the file's
  // The rectangle's rows, one after another (giflib masks them in place).
  uint8_t pixels[kScreenWidth * kScreenHeight];
  // The frame's bytes; room for the largest frame is reserved once.
  std::vector<uint8_t> bytes;
  // giflib's error and the step it failed in, or 0.
  int gif_error = 0;
  const char* failed_step = nullptr;
};

// Room for the bytes of any frame: LZW codes are at most 12 bits for each
// pixel (with a clear code now and then), in sub-blocks of 255 bytes, after
// the frame's extension, descriptor and colour map.
constexpr size_t kGifFrameMostBytes = kScreenWidth * kScreenHeight * 3 / 2 * 256 / 255 + 4096;

class GifFrameEncoder {
 public:
  // file_background: the background colour of the file's colour map.
  // False with giflib's error when its state could not be made.
  bool Open(int file_background, int* gif_error);
  void Encode(GifFrameJob& job);
  void Close();

 private:
  static int Append(GifFileType* gif, const GifByteType* data, int length);
  bool Check(int result, GifFrameJob& job, const char* step);

  GifFileType* gif_ = nullptr;
  std::vector<uint8_t>* out_ = nullptr;
  std::vector<uint8_t> scratch_;  // the file header giflib insists on writing
  GifColorType colours_[16];
};

// The colour map of a picture whose colour 0 shows as background_colour.
void GifFillColours(int background_colour, GifColorType* colours);
