#include "app/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kColourCount = 16;
// Two pixels a byte, the left one in the high half.
constexpr int kBitsPerPixel = 4;
constexpr int kRowBytes = kScreenWidth / 2;
// zlib's run-length strategy: the pictures are long runs of one colour,
// which it finds at a few times the speed of the default strategy; the
// files come out within a few per cent of its size (the default also finds
// whole rows repeated from the row above).
constexpr int kCompressionLevel = 1;
constexpr int kCompressionStrategy = Z_RLE;

// The palette as the picture shows it: colour 0 is the background colour.
void FillPalette(int background_colour, png_color* palette) {
  for (int colour = 0; colour < kColourCount; ++colour) {
    const uint32_t value = PaletteRgb(colour == 0 ? background_colour : colour);
    palette[colour].red = static_cast<png_byte>(value >> 16);
    palette[colour].green = static_cast<png_byte>(value >> 8);
    palette[colour].blue = static_cast<png_byte>(value);
  }
}

// Eight pixels a step in one 64-bit word: each pair of bytes becomes one
// byte of two nibbles, then the four bytes are gathered.
void PackRow(const uint8_t* pixels, png_byte* packed) {
  static_assert(std::endian::native == std::endian::little);
  constexpr uint64_t kLowNibbles = 0x000F000F000F000Full;
  for (int k = 0; k < kScreenWidth; k += 8) {
    uint64_t eight;
    std::memcpy(&eight, pixels + k, sizeof eight);  // little-endian: pixel k lowest
    const uint64_t pairs = (eight & kLowNibbles) << 4 | ((eight >> 8) & kLowNibbles);
    const uint64_t gathered = pairs | pairs >> 8;
    const uint32_t four =
        static_cast<uint32_t>((gathered & 0xFFFF) | ((gathered >> 16) & 0xFFFF0000));
    std::memcpy(packed + k / 2, &four, sizeof four);
  }
}

// libpng reports an error by calling this, which must not return: the
// message is kept for the caller and the encoder jumps back out.
struct EncoderMessage {
  char text[256];
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<EncoderMessage*>(png_get_error_ptr(png));
  std::snprintf(out->text, sizeof out->text, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void SetHeader(png_structp png, png_infop info, int background_colour) {
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, kBitsPerPixel, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_color palette[kColourCount];
  FillPalette(background_colour, palette);
  png_set_PLTE(png, info, palette, kColourCount);
  // Filters only help pictures with gradients; these have none.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kCompressionLevel);
  png_set_compression_strategy(png, kCompressionStrategy);
}

// Encodes page into file; false with the reason in message on an error.
// Only plain data lives here, as libpng leaves it by a long jump.
bool EncodePage(std::FILE* file, const Page& page, int background_colour, EncoderMessage& message) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr) {
    std::snprintf(message.text, sizeof message.text, "out of memory");
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  SetHeader(png, info, background_colour);
  png_write_info(png, info);
  png_byte row[kRowBytes];
  for (int y = 0; y < kScreenHeight; ++y) {
    PackRow(page.pixel[y], row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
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
  EncoderMessage message = {};
  const bool encoded = EncodePage(file, page, background_colour, message);
  // Buffered data may only fail to reach the disk when flushed or closed.
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int flush_errno = errno;
  const bool regular_file = IsRegularFile(file);
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) return true;
  const std::string reason =
      !encoded ? std::string(message.text) : std::strerror(!flushed ? flush_errno : errno);
  SetError(error, reason);
  if (regular_file) std::remove(path);
  return false;
}
