// The drawing operations with arbitrary arguments.  The input is a run of
// operations; after each one every pixel that changed must be on the active
// page, inside the operation's own bounding box, and of a colour the
// operation draws with.  A write past a row's end or a page's end lands
// outside that box (or on the other page) and is caught, as ASan catches any
// write beyond both pages.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "sim/display/device/graphics.h"

namespace {

constexpr int kMaxPolygonVertices = 48;

struct Footprint {
  int64_t left = 1, top = 1, right = 0, bottom = 0;  // empty
  int colour_a = -1, colour_b = -1;
  const char* what = "";
};

Page previous[kPageCount];

FUZZ_NO_COVERAGE void RememberPages() {
  for (int page = 0; page < kPageCount; ++page) previous[page] = GetPage(page);
}

// A plain loop rather than memcmp, which the fuzzer intercepts and records.
FUZZ_NO_COVERAGE bool SameRow(const uint8_t* a, const uint8_t* b) {
  for (int x = 0; x < kScreenWidth; x += 8) {
    uint64_t wa, wb;
    std::memcpy(&wa, a + x, 8);
    std::memcpy(&wb, b + x, 8);
    if (wa != wb) return false;
  }
  return true;
}

FUZZ_NO_COVERAGE void CheckChanges(const Footprint& allowed) {
  const int active_page = GetActivePage();
  for (int page = 0; page < kPageCount; ++page) {
    const Page& now = GetPage(page);
    for (int y = 0; y < kScreenHeight; ++y) {
      if (SameRow(now.pixel[y], previous[page].pixel[y])) continue;
      for (int x = 0; x < kScreenWidth; ++x) {
        const int colour = now.pixel[y][x];
        if (colour == previous[page].pixel[y][x]) continue;
        FUZZ_CHECK(page == active_page, "%s drew on page %d, which is not active", allowed.what,
                   page);
        FUZZ_CHECK(
            x >= allowed.left && x <= allowed.right && y >= allowed.top && y <= allowed.bottom,
            "%s changed pixel (%d, %d), outside [%lld, %lld] x [%lld, %lld]", allowed.what, x, y,
            static_cast<long long>(allowed.left), static_cast<long long>(allowed.right),
            static_cast<long long>(allowed.top), static_cast<long long>(allowed.bottom));
        FUZZ_CHECK(colour == allowed.colour_a || colour == allowed.colour_b,
                   "%s set pixel (%d, %d) to colour %d", allowed.what, x, y, colour);
      }
      std::memcpy(previous[page].pixel[y], now.pixel[y], kScreenWidth);
    }
  }
}

// A clear clears only what was drawn since the last one: anything an
// operation drew without recording it would be left behind.
FUZZ_NO_COVERAGE void CheckActivePageIsBlank() {
  const Page& page = GetPage(GetActivePage());
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      FUZZ_CHECK(page.pixel[y][x] == 0, "cleardevice left pixel (%d, %d) at colour %d", x, y,
                 page.pixel[y][x]);
    }
  }
}

// Coordinates: the whole 16-bit range, or (when the flag byte says so) a
// range around the screen where the edges and corners are.
struct Arguments {
  FuzzInput& input;
  bool near_screen;
  int Coordinate() {
    const auto raw = input.Take<int16_t>();
    return near_screen ? raw % 800 - 80 : raw;
  }
};

Footprint Box(const char* what, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour_a,
              int colour_b) {
  return Footprint{std::min(x1, x2),
                   std::min(y1, y2),
                   std::max(x1, x2),
                   std::max(y1, y2),
                   colour_a,
                   colour_b,
                   what};
}

Footprint DrawPolygon(FuzzInput& input, Arguments& arguments) {
  // Counts beyond the vertices given, zero and negative ones included.
  const int count = static_cast<int8_t>(input.Byte()) % (kMaxPolygonVertices + 8);
  const int given = std::clamp(count, 0, kMaxPolygonVertices);
  std::vector<ScreenPoint> vertices(std::max(given, 1));
  for (int k = 0; k < given; ++k) {
    vertices[k].x = static_cast<int16_t>(arguments.Coordinate());
    vertices[k].y = static_cast<int16_t>(arguments.Coordinate());
  }
  Footprint box{};
  box.what = "fillpoly";
  if (given > 0) {
    box = Box("fillpoly", vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y, GetColor(),
              GetFillColor());
    for (const ScreenPoint& p : vertices) {
      box.left = std::min<int64_t>(box.left, p.x);
      box.right = std::max<int64_t>(box.right, p.x);
      box.top = std::min<int64_t>(box.top, p.y);
      box.bottom = std::max<int64_t>(box.bottom, p.y);
    }
  }
  fillpoly(std::min(count, given), vertices.data());
  return box;
}

Footprint DrawOne(FuzzInput& input) {
  const uint8_t op = input.Byte();
  Arguments arguments{input, (op & 0x80) != 0};
  switch (op % 12) {
    case 0:
      setcolor(input.Take<int32_t>());
      return Footprint{};
    case 1:
      setfillstyle(SOLID_FILL, input.Take<int32_t>());
      return Footprint{};
    case 2:
      setactivepage(input.Take<int16_t>() % 4);
      return Footprint{};
    case 3:
      setvisualpage(input.Take<int16_t>() % 4);
      return Footprint{};
    case 4:
      setbkcolor(input.Take<int32_t>());
      return Footprint{};
    case 5:
      cleardevice();
      CheckActivePageIsBlank();
      return Footprint{0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, 0, "cleardevice"};
    case 6: {
      const int x1 = arguments.Coordinate(), y1 = arguments.Coordinate();
      const int x2 = arguments.Coordinate(), y2 = arguments.Coordinate();
      line(x1, y1, x2, y2);
      return Box("line", x1, y1, x2, y2, GetColor(), GetColor());
    }
    case 7: {
      const int x1 = arguments.Coordinate(), y1 = arguments.Coordinate();
      const int x2 = arguments.Coordinate(), y2 = arguments.Coordinate();
      rectangle(x1, y1, x2, y2);
      return Box("rectangle", x1, y1, x2, y2, GetColor(), GetColor());
    }
    case 8: {
      const int x1 = arguments.Coordinate(), y1 = arguments.Coordinate();
      const int x2 = arguments.Coordinate(), y2 = arguments.Coordinate();
      bar(x1, y1, x2, y2);
      return Box("bar", x1, y1, x2, y2, GetFillColor(), GetFillColor());
    }
    case 9: {
      const int64_t x = arguments.Coordinate(), y = arguments.Coordinate();
      const int64_t rx = input.Take<int16_t>(), ry = input.Take<int16_t>();
      fillellipse(static_cast<int>(x), static_cast<int>(y), static_cast<int>(rx),
                  static_cast<int>(ry));
      const int64_t ax = rx < 0 ? -rx : rx, ay = ry < 0 ? -ry : ry;
      return Box("fillellipse", x - ax, y - ay, x + ax, y + ay, GetColor(), GetFillColor());
    }
    case 10: {
      const int x = arguments.Coordinate(), y = arguments.Coordinate();
      std::string text;
      for (int n = input.Byte() % 100; n > 0 && !input.Empty(); --n) {
        const char c = static_cast<char>(input.Byte());
        if (c != '\0') text += c;
      }
      outtextxy(x, y, text.c_str());
      const int64_t width = 8 * static_cast<int64_t>(text.size());
      return Box("outtextxy", x, y, x + std::max<int64_t>(width - 1, 0), int64_t{y} + 7, GetColor(),
                 GetColor());
    }
    default:
      return DrawPolygon(input, arguments);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetGraphics();
  RememberPages();
  FuzzInput input(data, size);
  for (int ops = 0; ops < 64 && !input.Empty(); ++ops) CheckChanges(DrawOne(input));
  return 0;
}
