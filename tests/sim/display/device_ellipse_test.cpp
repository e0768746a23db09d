// Filled ellipses: every pixel with (dx/rx)^2 + (dy/ry)^2 <= 1, the border
// ones (a neighbour outside) in the current colour, the rest in the fill
// colour; clipped at the edges of the page.
#include <gtest/gtest.h>

#include "sim/display/device_test_util.h"
#include "support/test_support.h"

namespace {

bool InEllipse(long long dx, long long dy, long long rx, long long ry) {
  return dx >= -rx && dx <= rx && dy >= -ry && dy <= ry &&
         dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

int ExpectedColour(int x, int y, int cx, int cy, int rx, int ry) {
  const long long dx = x - cx, dy = y - cy;
  if (!InEllipse(dx, dy, rx, ry)) return 0;
  const bool border = !InEllipse(dx - 1, dy, rx, ry) || !InEllipse(dx + 1, dy, rx, ry) ||
                      !InEllipse(dx, dy - 1, rx, ry) || !InEllipse(dx, dy + 1, rx, ry);
  return border ? RED : YELLOW;
}

struct EllipseCase {
  int x, y, rx, ry;
};

TEST(DeviceEllipse, FillsInsideAndOutlinesTheBorder) {
  const EllipseCase cases[] = {
      {192, 48, 50, 36}, {100, 100, 1, 1},   {100, 100, 7, 0},     {100, 100, 0, 4},
      {0, 0, 30, 20},    {639, 349, 25, 40}, {320, 175, 400, 300}, {-20, 100, 30, 10},
  };
  for (const EllipseCase& c : cases) {
    FreshStart();
    setcolor(RED);
    setfillstyle(SOLID_FILL, YELLOW);
    fillellipse(c.x, c.y, c.rx, c.ry);
    const Page& page = GetPage(0);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        ASSERT_EQ(page.pixel[y][x], ExpectedColour(x, y, c.x, c.y, c.rx, c.ry))
            << "fillellipse(" << c.x << ", " << c.y << ", " << c.rx << ", " << c.ry << ") at (" << x
            << ", " << y << ")";
      }
    }
  }
}

TEST(DeviceEllipse, ZeroRadiiGiveOnePixelInTheCurrentColour) {
  FreshStart();
  setcolor(RED);
  setfillstyle(SOLID_FILL, YELLOW);
  fillellipse(30, 40, 0, 0);
  EXPECT_EQ(SetPixels(GetPage(0)), (PixelSet{{30, 40}}));
  EXPECT_EQ(GetPage(0).pixel[40][30], RED);
}

TEST(DeviceEllipse, ExtremeArgumentsStayOnThePage) {
  FreshStart();
  setactivepage(1);
  setcolor(RED);
  fillellipse(-32768, -32768, 100, 100);
  EXPECT_TRUE(SetPixels(GetPage(1)).empty());
  // Only the left end of the middle row reaches the page, all of it border
  // because the rows next to it end millions of pixels further right.
  fillellipse(2147483647, 0, 2147483647, 10);
  const PixelSet drawn = SetPixels(GetPage(1));
  EXPECT_EQ(drawn.size(), 640u);
  EXPECT_TRUE(drawn.count({0, 0}) && drawn.count({639, 0}));
  EXPECT_EQ(GetPage(1).pixel[0][0], RED);
  fillellipse(32767, 32767, 32767, 32767);
  fillellipse(320, 175, -10, -10);
  EXPECT_EQ(GetPage(1).pixel[175][310], RED);
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
}

}  // namespace
