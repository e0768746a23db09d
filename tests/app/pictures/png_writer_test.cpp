// Page pictures: read back with libpng they have the page's size, the
// palette with colour 0 as the background colour, and the page's indices.
#include "app/pictures/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sim/display/device_test_util.h"
#include "sim/display/intro_screen.h"
#include "support/test_support.h"

namespace {

// What ReadPng gets out of a file, copied so that it outlives libpng's own structures. Palette
// entries are packed as 0xRRGGBB, the form PaletteRgb is compared in.
struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  std::vector<uint32_t> palette;
  std::vector<std::vector<uint8_t>> rows;  // one index a byte
};

bool ReadPng(const std::string& path, DecodedPng& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports a failure by jumping back to this setjmp, which
  // then returns nonzero. The calls below therefore need no checks of their own: a damaged file
  // ends here, with the reader and the file released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &out.width, &out.height, &out.bit_depth, &out.colour_type, nullptr,
               nullptr, nullptr);
  // This will point into memory that libpng owns, so the colours are copied out before the
  // structures are destroyed.
  png_colorp colours = nullptr;
  int colour_count = 0;
  png_get_PLTE(png, info, &colours, &colour_count);
  for (int k = 0; k < colour_count; ++k) {
    out.palette.push_back(uint32_t{colours[k].red} << 16 | uint32_t{colours[k].green} << 8 |
                          colours[k].blue);
  }
  // Indices of 1, 2 or 4 bits are spread to one a byte. This has to come before
  // png_read_update_info, because the row size asked for next depends on it: 640 pixels of 4 bits
  // take 320 bytes packed but 640 bytes spread.
  png_set_packing(png);
  png_read_update_info(png, info);
  out.rows.assign(out.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// The process number in the name keeps test programs that run at the same time from overwriting
// each other's pictures.
std::string TempPath(const char* name) {
  return std::string(WINGSIM_BINARY_DIR) + "/" + name + "_" + std::to_string(getpid()) + ".png";
}

// Sixteen bars of 40 pixels fill the 640 columns, so each colour index occurs, and the diagonal
// line makes neighbouring rows differ. The background colour may change palette entry 0 but not
// the indices in the picture.
TEST(DevicePng, RoundTripKeepsSizePaletteAndIndices) {
  FreshStart();
  for (int colour = 0; colour < 16; ++colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(colour * 40, 0, colour * 40 + 39, 349);
  }
  setcolor(YELLOW);
  line(0, 349, 639, 0);
  const std::string path = TempPath("round_trip");
  Error error;
  ASSERT_TRUE(WritePagePng(path.c_str(), GetPage(0), LIGHTGRAY, error)) << error.text;

  DecodedPng png;
  ASSERT_TRUE(ReadPng(path, png));
  // Removed before the checks, so that a failed assertion further down leaves no file behind.
  std::remove(path.c_str());
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 350u);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_LE(png.bit_depth, 8);
  ASSERT_EQ(png.palette.size(), 16u);
  // Entry 0 holds the background colour handed to WritePagePng, here light gray, in place of
  // colour 0's own; entries 1 to 15 keep theirs.
  EXPECT_EQ(png.palette[0], PaletteRgb(LIGHTGRAY));
  for (int c = 1; c < 16; ++c) EXPECT_EQ(png.palette[c], PaletteRgb(c)) << "colour " << c;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(png.rows[y][x], GetPage(0).pixel[y][x]) << "pixel (" << x << ", " << y << ")";
    }
  }
}

// Pages that stress the encoder in different ways: nothing to find, one
// long run, the program's richest picture, no runs at all, and patterns
// that repeat at distances other than a row or a byte.
struct PageCase {
  const char* name;
  std::function<void(Page&)> fill;
};

// Sets each pixel from its column and row, going along the rows from the top. A generator captured
// by the function thus gives the same picture on each run.
void FillEach(Page& page, const std::function<uint8_t(int, int)>& colour) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) page.pixel[y][x] = colour(x, y);
  }
}

const PageCase kPageCases[] = {
    {"blank", [](Page& page) { FillEach(page, [](int, int) { return 0; }); }},
    {"one_colour", [](Page& page) { FillEach(page, [](int, int) { return 13; }); }},
    {"intro",
     [](Page& page) {
       // The intro is drawn with the simulated graphics device, so the device is reset first and
       // the result is copied from the page that is active afterwards.
       FreshStart();
       DrawIntroScreen();
       page = GetPage(GetActivePage());
     }},
    {"noise",
     [](Page& page) {
       std::mt19937 random(1);
       FillEach(page, [&](int, int) { return random() % 16; });
     }},
    {"two_colour_noise",
     [](Page& page) {
       std::mt19937 random(2);
       // Gives the indices 0 and 15, the two ends of the palette range.
       FillEach(page, [&](int, int) { return random() % 2 * 15; });
     }},
    // Repeats three pixels apart, and rows that shift by one pixel.
    {"period_three", [](Page& page) { FillEach(page, [](int x, int) { return x % 3 * 5; }); }},
    {"diagonal_stripes",
     [](Page& page) { FillEach(page, [](int x, int y) { return (x + y) / 7 % 16; }); }},
    // The last row differs from a page of otherwise identical rows.
    {"last_row_differs",
     [](Page& page) { FillEach(page, [](int x, int y) { return y == 349 ? x % 16 : 4; }); }},
};

TEST(DevicePng, EveryPixelReadsBackOnStressPages) {
  for (const PageCase& test : kPageCases) {
    // Static to keep a whole page off the stack. It still holds the previous case's picture, which
    // does no harm because each fill sets the whole page.
    static Page page;
    test.fill(page);
    const std::string path = TempPath(test.name);
    Error error;
    ASSERT_TRUE(WritePagePng(path.c_str(), page, BLUE, error)) << test.name << ": " << error.text;
    DecodedPng png;
    ASSERT_TRUE(ReadPng(path, png)) << test.name;
    std::remove(path.c_str());
    // The row count must be right before the loop indexes the rows by the screen's height.
    ASSERT_EQ(png.rows.size(), size_t{kScreenHeight}) << test.name;
    for (int y = 0; y < kScreenHeight; ++y) {
      ASSERT_EQ(0, std::memcmp(png.rows[y].data(), page.pixel[y], kScreenWidth))
          << test.name << ": row " << y;
    }
  }
}

TEST(DevicePng, ReportsAFileThatCannotBeWritten) {
  FreshStart();
  const std::string path = std::string(WINGSIM_BINARY_DIR) + "/no/such/folder/page.png";
  Error error;
  EXPECT_FALSE(WritePagePng(path.c_str(), GetPage(0), BLACK, error));
  // The reason only: the caller names the file, once.
  EXPECT_STREQ(error.text, std::strerror(ENOENT));
  EXPECT_EQ(error.number, ENOENT);
  // The path of a folder cannot be opened as a file to write, so this fails although the path
  // exists. The reason is left open.
  EXPECT_FALSE(WritePagePng(WINGSIM_BINARY_DIR, GetPage(0), BLACK, error));
}

}  // namespace
