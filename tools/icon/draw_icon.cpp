// wingsim-draw-icon SIZE OUT.png: the program's icon, SIZE x SIZE pixels,
// made from the small airplane of the intro picture as the program draws it.
// Run at build time for each icon size.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/display/device/graphics.h"
#include "sim/display/intro_screen.h"

namespace {

// The intro's small airplane spans x 300..485 and y 70..189 of the page.
// The icon shows a square of the screen around it; the window shows the
// 640 x 350 page 640 x 480, so a square there is 350/480 as tall in page rows.
constexpr double kCentreX = 392.5;
constexpr double kCentreY = 129.5;
constexpr double kSideInColumns = 210.0;
constexpr double kSideInRows = kSideInColumns * 350.0 / 480.0;

constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

struct Rgb {
  double r, g, b;
};

Rgb PixelRgb(const Page& page, int x, int y) {
  const uint32_t rgb = PaletteRgb(page.pixel[y][x]);
  return Rgb{static_cast<double>(rgb >> 16 & 0xff), static_cast<double>(rgb >> 8 & 0xff),
             static_cast<double>(rgb & 0xff)};
}

// The length of [a0, a1) that lies in the page pixel [k, k + 1).
double Overlap(double a0, double a1, int k) {
  const double low = a0 > k ? a0 : k;
  const double high = a1 < k + 1 ? a1 : k + 1;
  return high > low ? high - low : 0.0;
}

// The mean colour of the page over the rectangle [x0, x1) x [y0, y1), each
// page pixel weighted by how much of it the rectangle covers: a smooth
// reduction at every size, where picking single pixels would drop thin lines.
Rgb AreaMean(const Page& page, double x0, double x1, double y0, double y1) {
  Rgb sum{0, 0, 0};
  double weight = 0;
  for (int y = static_cast<int>(y0); y < y1; ++y) {
    for (int x = static_cast<int>(x0); x < x1; ++x) {
      const double w = Overlap(x0, x1, x) * Overlap(y0, y1, y);
      const Rgb c = PixelRgb(page, x, y);
      sum = Rgb{sum.r + w * c.r, sum.g + w * c.g, sum.b + w * c.b};
      weight += w;
    }
  }
  return Rgb{sum.r / weight, sum.g / weight, sum.b / weight};
}

uint8_t Channel(double value) { return static_cast<uint8_t>(value + 0.5); }

std::vector<uint8_t> ScaleToIcon(const Page& page, int size) {
  std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
  const double left = kCentreX - kSideInColumns / 2;
  const double top = kCentreY - kSideInRows / 2;
  const double step_x = kSideInColumns / size;
  const double step_y = kSideInRows / size;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const double x0 = left + column * step_x;
      const double y0 = top + row * step_y;
      const Rgb c = AreaMean(page, x0, x0 + step_x, y0, y0 + step_y);
      uint8_t* out = &rgb[(static_cast<size_t>(row) * size + column) * 3];
      out[0] = Channel(c.r);
      out[1] = Channel(c.g);
      out[2] = Channel(c.b);
    }
  }
  return rgb;
}

bool WriteRgbPng(const char* path, int size, const std::vector<uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
  if (!written) std::fprintf(stderr, "wingsim-draw-icon: %s: %s\n", path, image.message);
  png_image_free(&image);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < kMinSize || size > kMaxSize) {
    std::fprintf(stderr, "usage: wingsim-draw-icon SIZE OUT.png (SIZE from %d to %d)\n", kMinSize,
                 kMaxSize);
    return 2;
  }
  ResetGraphics();
  DrawIntroScreen();
  return WriteRgbPng(argv[2], size, ScaleToIcon(GetPage(GetActivePage()), size)) ? 0 : 1;
}
