#include "app/pictures/png_writer.h"

#include <libdeflate.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kColourCount = 16;
// Two pixels a byte, the left one in the high half; each row starts with
// its filter byte (0: none; filters only help pictures with gradients).
constexpr int kBitsPerPixel = 4;
constexpr int kRowBytes = kScreenWidth / 2;
constexpr int kFilteredRowBytes = kRowBytes + 1;
constexpr int kImageBytes = kFilteredRowBytes * kScreenHeight;
// libdeflate's level, chosen by measurement on 2,000 pictures of flights
// (BM_DeflateLevel in bench/capture_bench.cpp): 9 is the only level whose
// files come close to the smallest (within 4% of an optimal parse); 10 to
// 12 take 6 to 30 times as long and give larger files on these pictures.
constexpr int kCompressionLevel = 9;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The chunks around the picture data: 8 bytes of length and type and 4 of
// check each, a 13-byte header, the 1-byte colour space and the palette.
constexpr size_t kChunkOverhead = 12;
constexpr size_t kHeaderChunksSize = sizeof kSignature + (kChunkOverhead + 13) +
                                     (kChunkOverhead + 1) + (kChunkOverhead + 3 * kColourCount);

// Two pixels a byte; a plain loop the compiler turns into vector code
// (this file is compiled with the vectoriser on: it holds no arithmetic
// whose rounding matters).
void PackRow(const uint8_t* __restrict pixels, uint8_t* __restrict packed) {
  for (int k = 0; k < kRowBytes; ++k) {
    packed[k] = static_cast<uint8_t>(pixels[2 * k] << 4 | pixels[2 * k + 1]);
  }
}

uint8_t* PutBigEndian32(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
  return out + 4;
}

// Length, type, the data already in place after them, and the check over
// type and data; returns the end of the chunk.
uint8_t* FinishChunk(uint8_t* chunk, const char* type, size_t data_size) {
  PutBigEndian32(chunk, static_cast<uint32_t>(data_size));
  std::memcpy(chunk + 4, type, 4);
  const uint32_t check = libdeflate_crc32(0, chunk + 4, data_size + 4);
  return PutBigEndian32(chunk + 8 + data_size, check);
}

uint8_t* PutHeaderChunks(uint8_t* out, int background_colour) {
  std::memcpy(out, kSignature, sizeof kSignature);
  out += sizeof kSignature;
  uint8_t* header = out + 8;
  PutBigEndian32(header, kScreenWidth);
  PutBigEndian32(header + 4, kScreenHeight);
  // Bit depth, indexed colour, deflate, no filter variants, not interlaced.
  const uint8_t rest[5] = {kBitsPerPixel, 3, 0, 0, 0};
  std::memcpy(header + 8, rest, sizeof rest);
  out = FinishChunk(out, "IHDR", 13);
  out[8] = 0;  // perceptual rendering intent
  out = FinishChunk(out, "sRGB", 1);
  // The palette as the picture shows it: colour 0 is the background colour.
  for (int colour = 0; colour < kColourCount; ++colour) {
    const uint32_t value = PaletteRgb(colour == 0 ? background_colour : colour);
    uint8_t* entry = out + 8 + 3 * colour;
    entry[0] = static_cast<uint8_t>(value >> 16);
    entry[1] = static_cast<uint8_t>(value >> 8);
    entry[2] = static_cast<uint8_t>(value);
  }
  return FinishChunk(out, "PLTE", 3 * kColourCount);
}

// The compressor and the buffers of one picture, made once: the rows as
// the file stores them and the whole file.
class PictureEncoder {
 public:
  PictureEncoder()
      : compressor_(libdeflate_alloc_compressor(kCompressionLevel)),
        file_size_(kHeaderChunksSize + kChunkOverhead +
                   libdeflate_zlib_compress_bound(compressor_.get(), kImageBytes) + kChunkOverhead),
        file_(new uint8_t[file_size_]) {
    if (compressor_ == nullptr) throw std::bad_alloc();
  }

  const uint8_t* File() const { return file_.get(); }

  // The whole file of page; returns its size.
  size_t Encode(const Page& page, int background_colour) {
    for (int y = 0; y < kScreenHeight; ++y) {
      uint8_t* row = image_ + y * kFilteredRowBytes;
      row[0] = 0;
      PackRow(page.pixel[y], row + 1);
    }
    uint8_t* out = PutHeaderChunks(file_.get(), background_colour);
    uint8_t* stream = out + 8;
    const size_t room = file_.get() + file_size_ - kChunkOverhead - stream;
    // The bound leaves room for any input: it cannot fail.
    const size_t stream_size =
        libdeflate_zlib_compress(compressor_.get(), image_, kImageBytes, stream, room);
    out = FinishChunk(out, "IDAT", stream_size);
    return static_cast<size_t>(FinishChunk(out, "IEND", 0) - file_.get());
  }

 private:
  struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const {
      libdeflate_free_compressor(compressor);
    }
  };
  std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor_;
  size_t file_size_;
  std::unique_ptr<uint8_t[]> file_;
  uint8_t image_[kImageBytes];
};

PictureEncoder& Encoder() {
  static const std::unique_ptr<PictureEncoder> encoder = std::make_unique<PictureEncoder>();
  return *encoder;
}

// Only a regular file is removed after a failed write, never a device.
bool IsRegularFile(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

size_t EncodePagePng(const Page& page, int background_colour, const uint8_t** bytes) {
  PictureEncoder& encoder = Encoder();
  *bytes = encoder.File();
  return encoder.Encode(page, background_colour);
}

bool WritePagePng(const char* path, const Page& page, int background_colour, Error& error) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return FailErrno(error, errno);
  const uint8_t* bytes = nullptr;
  const size_t size = EncodePagePng(page, background_colour, &bytes);
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  // Buffered data may only fail to reach the disk when flushed or closed.
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int flush_errno = errno;
  const bool regular_file = IsRegularFile(file);
  const bool closed = std::fclose(file) == 0;
  if (written && flushed && closed) return true;
  FailErrno(error, !written || !flushed ? flush_errno : errno);
  if (regular_file) std::remove(path);
  return false;
}
