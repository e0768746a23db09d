// Helpers for the graphics device tests.
#pragma once

#include <set>
#include <utility>

#include "sim/display/device/graphics.h"

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// The pixels of a page that are not colour 0.
inline PixelSet SetPixels(const Page& page) {
  PixelSet pixels;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (page.pixel[y][x] != 0) pixels.insert({x, y});
    }
  }
  return pixels;
}

inline bool OnPage(long long x, long long y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The pixels of the line from (x1, y1) to (x2, y2) that lie on the page,
// found by walking the whole line: along the major axis from its lower end,
// the minor coordinate moving by i * rise / length rounded half up.
inline PixelSet ReferenceLine(long long x1, long long y1, long long x2, long long y2) {
  const bool x_major = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  long long a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  long long a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const long long length = a2 - a1, rise = b2 > b1 ? b2 - b1 : b1 - b2;
  const long long sign = b2 >= b1 ? 1 : -1;
  PixelSet pixels;
  for (long long i = 0; i <= length; ++i) {
    const long long offset = length == 0 ? 0 : (2 * i * rise + length) / (2 * length);
    const long long a = a1 + i, b = b1 + sign * offset;
    const long long x = x_major ? a : b, y = x_major ? b : a;
    if (OnPage(x, y)) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return pixels;
}
