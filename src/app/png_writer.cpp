#include "app/png_writer.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kColourCount = 16;

// The palette as the picture shows it: colour 0 is the background colour.
void FillColourMap(int background_colour, png_byte* rgb) {
  for (int colour = 0; colour < kColourCount; ++colour) {
    const uint32_t value = PaletteRgb(colour == 0 ? background_colour : colour);
    rgb[3 * colour + 0] = static_cast<png_byte>(value >> 16);
    rgb[3 * colour + 1] = static_cast<png_byte>(value >> 8);
    rgb[3 * colour + 2] = static_cast<png_byte>(value);
  }
}

void SetError(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
}

// Only a regular file is removed after a failed write, never a device.
bool IsRegularFile(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

bool WritePagePng(const char* path, const Page& page, int background_colour, std::string* error) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    SetError(error, std::strerror(errno));
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  // Sixteen entries make libpng write four bits a pixel.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kColourCount;
  png_byte colour_map[3 * kColourCount];
  FillColourMap(background_colour, colour_map);

  const bool encoded =
      png_image_write_to_stdio(&image, file, 0, &page.pixel[0][0], kScreenWidth, colour_map);
  const std::string encoder_message = image.message;
  png_image_free(&image);
  // Buffered data may only fail to reach the disk when flushed or closed.
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int flush_errno = errno;
  const bool regular_file = IsRegularFile(file);
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) return true;
  const std::string reason =
      !encoded ? encoder_message : std::strerror(!flushed ? flush_errno : errno);
  SetError(error, reason);
  if (regular_file) std::remove(path);
  return false;
}
