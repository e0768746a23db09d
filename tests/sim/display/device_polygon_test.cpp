// Filled polygons: the even-odd inside at pixel centres in the fill colour,
// the outline on top in the current colour, and nothing off the page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/display/device_test_util.h"
#include "support/test_support.h"

namespace {

using Polygon = std::vector<ScreenPoint>;

// Whether the centre of pixel (x, y) is inside by the even-odd rule: the
// number of edges crossing the centre's row strictly to its right is odd.
bool CentreInside(const Polygon& polygon, int x, int y) {
  bool inside = false;
  const long long cx2 = 2LL * x + 1, cy2 = 2LL * y + 1;  // doubled centre
  for (size_t k = 0; k < polygon.size(); ++k) {
    ScreenPoint a = polygon[k], b = polygon[(k + 1) % polygon.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (cy2 < 2LL * a.y || cy2 > 2LL * b.y) continue;
    // Crossing right of the centre: 2 a.x + (cy2 - 2 a.y) (b.x - a.x) / (b.y - a.y) > cx2.
    const long long lhs = (2LL * a.x - cx2) * (b.y - a.y) + (cy2 - 2LL * a.y) * (b.x - a.x);
    if (lhs > 0) inside = !inside;
  }
  return inside;
}

struct PolygonCase {
  std::string name;
  Polygon vertices;
};

const PolygonCase kPolygons[] = {
    {"square", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}},
    {"triangle", {{380, 70}, {360, 81}, {450, 177}}},
    {"concave", {{100, 100}, {200, 100}, {150, 150}, {200, 200}, {100, 200}}},
    {"bow tie", {{50, 50}, {150, 120}, {150, 50}, {50, 120}}},
    {"star", {{300, 10}, {330, 100}, {250, 45}, {350, 45}, {270, 100}}},
    {"thin sliver", {{0, 0}, {639, 1}, {639, 2}}},
    {"crosses every edge", {{320, -100}, {800, 175}, {320, 450}, {-160, 175}}},
    {"covers the page", {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}}},
    {"huge triangle", {{-32768, 32767}, {32767, 32767}, {320, -32768}}},
    {"far away", {{-32768, -32768}, {-30000, -32768}, {-30000, -30000}}},
    {"sides at the limits", {{-32768, 10}, {32767, 20}, {32767, 300}, {-32768, 340}}},
    {"collinear", {{10, 10}, {20, 20}, {30, 30}, {40, 40}}},
    {"all equal", {{5, 5}, {5, 5}, {5, 5}}},
    {"one point", {{639, 349}}},
    {"two points", {{0, 349}, {639, 0}}},
    {"figure eight off the page", {{-500, -500}, {1200, 900}, {1200, -500}, {-500, 900}}},
};

class DevicePolygonTest : public ::testing::TestWithParam<PolygonCase> {
 protected:
  void SetUp() override { FreshStart(); }
};

// Every pixel is the outline colour exactly where the outline's lines are,
// else the fill colour exactly where its centre is inside; the other page
// stays blank.
TEST_P(DevicePolygonTest, FillsTheInsideAndDrawsTheOutlineOnTop) {
  const Polygon& polygon = GetParam().vertices;
  const int count = static_cast<int>(polygon.size());
  setactivepage(1);
  setcolor(WHITE);
  for (int k = 0; k < count; ++k) {
    const ScreenPoint a = polygon[k], b = polygon[(k + 1) % count];
    line(a.x, a.y, b.x, b.y);
  }
  setactivepage(0);
  setcolor(DARKGRAY);
  setfillstyle(SOLID_FILL, RED);
  fillpoly(count, polygon.data());

  const Page& drawn = GetPage(0);
  const Page& outline = GetPage(1);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int expected = outline.pixel[y][x] ? DARKGRAY : CentreInside(polygon, x, y) ? RED : 0;
      ASSERT_EQ(drawn.pixel[y][x], expected) << "pixel (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DevicePolygonTest, ::testing::ValuesIn(kPolygons),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

TEST(DevicePolygon, SquareHasItsCornersInTheOutlineAndItsCentresInside) {
  FreshStart();
  const ScreenPoint square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  setcolor(BLUE);
  setfillstyle(SOLID_FILL, WHITE);
  fillpoly(4, square);
  const Page& page = GetPage(0);
  for (const Pixel& corner : {Pixel{10, 10}, Pixel{20, 10}, Pixel{20, 20}, Pixel{10, 20}}) {
    EXPECT_EQ(page.pixel[corner.second][corner.first], BLUE);
  }
  EXPECT_EQ(page.pixel[11][11], WHITE);
  EXPECT_EQ(page.pixel[19][19], WHITE);
  EXPECT_EQ(page.pixel[21][21], 0);
  EXPECT_EQ(SetPixels(page).size(), 11u * 11u);
}

TEST(DevicePolygon, NoVerticesDrawNothing) {
  FreshStart();
  const ScreenPoint point = {5, 5};
  fillpoly(0, &point);
  fillpoly(-3, &point);
  fillpoly(3, nullptr);
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
}

}  // namespace
