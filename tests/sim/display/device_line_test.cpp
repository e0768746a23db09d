// Lines, rectangles and bars: the pixels they draw and the ones they leave.
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/display/device_test_util.h"
#include "support/test_support.h"

namespace {

// The fixture gives one fresh start per test; tests that loop over cases call ResetGraphics so
// that pixels of one case don't count in the next.
class DeviceLineTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshStart(); }
};

// As a set, expected ignores the drawing order and pixels drawn twice.
struct LineCase {
  int x1, y1, x2, y2;
  PixelSet expected;
};

TEST_F(DeviceLineTest, DrawsBothEndsAndTheBresenhamPixelsBetween) {
  const LineCase cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {3, 7, 6, 7, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}},
      {2, 4, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // Half-way steps round away from the lower end, in either direction.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 5, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
      {10, 10, 9, 13, {{10, 10}, {10, 11}, {9, 12}, {9, 13}}},
  };
  for (const LineCase& c : cases) {
    ResetGraphics();
    line(c.x1, c.y1, c.x2, c.y2);
    // In the last case y is the major axis and x moves 1 over 3 steps: offsets 0.33 and 0.67 round
    // to 0 and 1, so x is 10 at y = 11 and 9 at y = 12.
    EXPECT_EQ(SetPixels(GetPage(0)), c.expected)
        << "line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")";
  }
}

// The pixels of a clipped line are those of the whole line that are on the
// page: no pixel moves when an end point lies off the page.
TEST_F(DeviceLineTest, ClippedLineKeepsTheOnPagePixelsOfTheWholeLine) {
  // Holds no expected pixels, since ReferenceLine works them out from the ends.
  struct Ends {
    int x1, y1, x2, y2;
  };
  std::vector<Ends> cases = {
      {0, 0, 640, 0},
      {-1, 349, 640, 349},
      {639, -10, 639, 400},
      {-32768, -32768, 32767, 32767},
      {-32768, 32767, 32767, -32768},
      {-32768, 100, 32767, 101},
      {320, -32768, 321, 32767},
      {-100, 50, 700, 300},
      {700, 300, -100, 50},
      {-5, 355, 5, 345},
      {645, -1, 630, 20},
      {-32768, -32768, -32768, 32767},
      {-1, -1, -1, -1},
      {640, 175, 10000, 200},
      {-30000, 349, 30000, 350},
  };
  // The fixed seed gives the same lines on every run, so a failure can be repeated. Unsigned
  // arithmetic makes the overflow wrap in a defined way.
  uint32_t seed = 12345;
  // Returns 0 to range - 1. The shift drops the low eight bits, which repeat after short cycles in
  // a generator of this kind.
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int k = 0; k < 200; ++k) {
    // Odd k covers the whole 16-bit range: 65536 values less 32768 give -32768 to 32767. Even k
    // stays near the page: 2000 values less 680 give -680 to 1319, so more of these lines cross
    // it.
    const int span = k % 2 ? 65536 : 2000;
    const int offset = span / 2 - (k % 2 ? 0 : 320);
    // Braces evaluate the four calls from left to right, which keeps the cases the same with every
    // compiler; function arguments would not promise that.
    cases.push_back(
        {next(span) - offset, next(span) - offset, next(span) - offset, next(span) - offset});
  }
  for (const Ends& c : cases) {
    ResetGraphics();
    line(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(SetPixels(GetPage(0)), ReferenceLine(c.x1, c.y1, c.x2, c.y2))
        << "line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")";
  }
}

// The line runs from corner to corner, so a pixel at each end shows that it was drawn whole on
// page 1.
TEST_F(DeviceLineTest, UsesTheCurrentColourAndOnlyTheActivePage) {
  setcolor(RED);
  setactivepage(1);
  line(0, 0, 639, 349);
  EXPECT_EQ(GetPage(1).pixel[0][0], RED);
  EXPECT_EQ(GetPage(1).pixel[349][639], RED);
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
}

// The extent is inclusive and already sorted and clipped: corners (14, 23) and (10, 20) give x 10
// to 14 and y 20 to 23.
struct BoxCase {
  int left, top, right, bottom;
  int x_first, y_first, x_last, y_last;  // expected on-page extent
};

// Both corners are included, corners may come in either order, and the part
// off the page is dropped.
const BoxCase kBoxCases[] = {
    {10, 20, 14, 23, 10, 20, 14, 23},
    {14, 23, 10, 20, 10, 20, 14, 23},
    {7, 7, 7, 7, 7, 7, 7, 7},
    {-5, -5, 0, 0, 0, 0, 0, 0},
    {639, 349, 700, 400, 639, 349, 639, 349},
    {-32768, -32768, 32767, 32767, 0, 0, 639, 349},
};

TEST_F(DeviceLineTest, BarFillsItsCornersInTheFillColourWithoutOutline) {
  for (const BoxCase& c : kBoxCases) {
    ResetGraphics();
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    bar(c.left, c.top, c.right, c.bottom);
    PixelSet expected;
    for (int y = c.y_first; y <= c.y_last; ++y) {
      for (int x = c.x_first; x <= c.x_last; ++x) expected.insert({x, y});
    }
    const PixelSet drawn = SetPixels(GetPage(0));
    EXPECT_EQ(drawn, expected) << "bar(" << c.left << ", " << c.top << ", " << c.right << ", "
                               << c.bottom << ")";
    // The set comparison sees only that a pixel is not 0, so a white outline would pass it; this
    // checks the colour.
    for (const Pixel& p : drawn) ASSERT_EQ(GetPage(0).pixel[p.second][p.first], BLUE);
  }
}

TEST_F(DeviceLineTest, RectangleDrawsOnlyTheOutlineThroughBothCorners) {
  for (const BoxCase& c : kBoxCases) {
    ResetGraphics();
    setcolor(LIGHTRED);
    rectangle(c.left, c.top, c.right, c.bottom);
    PixelSet expected;
    // Uses the corners as given, not the on-page extent. Corners shared by two sides count once in
    // the set, and {7, 7, 7, 7} shrinks to one pixel. For the box from -32768 to 32767 all four
    // sides miss the page, so nothing is expected, although bar fills the page for the same
    // corners.
    for (const PixelSet& side : {ReferenceLine(c.left, c.top, c.right, c.top),
                                 ReferenceLine(c.left, c.bottom, c.right, c.bottom),
                                 ReferenceLine(c.left, c.top, c.left, c.bottom),
                                 ReferenceLine(c.right, c.top, c.right, c.bottom)}) {
      expected.insert(side.begin(), side.end());
    }
    EXPECT_EQ(SetPixels(GetPage(0)), expected)
        << "rectangle(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")";
  }
}

}  // namespace
