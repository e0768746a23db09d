// cleardevice clears only what was drawn since the last clear: whatever an
// operation draws, clipped at the page edges or not, must be gone after it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "sim/display/device_test_util.h"
#include "support/test_support.h"

namespace {

class DeviceClearTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshStart(); }
};

struct Drawing {
  const char* what;
  std::function<void()> draw;
};

const ScreenPoint kStar[] = {{320, -40}, {380, 400}, {-30, 120}, {700, 120}, {250, 400}};
const ScreenPoint kSliver[] = {{-5, 10}, {645, 11}, {-5, 12}};
const ScreenPoint kSmall[] = {{100, 100}, {130, 104}, {112, 140}};

const std::vector<Drawing>& Drawings() {
  static const std::vector<Drawing> drawings = {
      {"steep line", [] { line(10, 5, 13, 300); }},
      {"shallow line", [] { line(5, 10, 600, 13); }},
      {"line off every edge", [] { line(-100, 50, 700, 300); }},
      {"line from far off the page", [] { line(-32768, -32768, 32767, 32767); }},
      {"rising line clipped", [] { line(645, -1, 630, 20); }},
      {"rectangle", [] { rectangle(-3, 5, 650, 349); }},
      {"bar", [] { bar(630, 340, 700, 400); }},
      {"polygon", [] { fillpoly(3, kSmall); }},
      {"self-crossing polygon off the edges", [] { fillpoly(5, kStar); }},
      {"polygon wider than the page", [] { fillpoly(3, kSliver); }},
      {"ellipse", [] { fillellipse(320, 175, 40, 20); }},
      {"ellipse over the corner", [] { fillellipse(0, 0, 900, 30); }},
      {"text", [] { outtextxy(100, 100, "Wings!"); }},
      {"text off the edges", [] { outtextxy(-20, -3, "clipped at both ends of the page row"); }},
      {"text on the last rows", [] { outtextxy(600, 345, "gy_|"); }},
  };
  return drawings;
}

TEST_F(DeviceClearTest, LeavesThePageBlankAfterEveryKindOfDrawing) {
  for (const Drawing& d : Drawings()) {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, RED);
    d.draw();
    ASSERT_FALSE(SetPixels(GetPage(0)).empty()) << d.what << " drew nothing";
    cleardevice();
    ASSERT_TRUE(SetPixels(GetPage(0)).empty()) << d.what;
  }
}

TEST_F(DeviceClearTest, LeavesThePageBlankAfterEverythingAtOnce) {
  for (const Drawing& d : Drawings()) d.draw();
  cleardevice();
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
}

// A full-page drawing is cleared in one go; what is drawn after it must
// still be tracked.
TEST_F(DeviceClearTest, TracksDrawingAfterAWholePageClear) {
  bar(0, 0, 639, 349);
  cleardevice();
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
  line(3, 3, 200, 9);
  cleardevice();
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
}

// Each page keeps its own record of what was drawn on it.
TEST_F(DeviceClearTest, KeepsTrackOfEachPageApart) {
  setactivepage(0);
  bar(10, 10, 20, 20);
  setactivepage(1);
  line(300, 0, 300, 349);
  cleardevice();
  EXPECT_TRUE(SetPixels(GetPage(1)).empty());
  EXPECT_EQ(SetPixels(GetPage(0)).size(), 121u);
  setactivepage(0);
  cleardevice();
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
}

}  // namespace
