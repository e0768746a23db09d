/*
 * Sets the globals a frame is drawn from, calls UpdateScreen and reads single pixels back from the
 * page it made visible. SetUp takes one MoveAirplane step so that the projected points hold a real
 * scene before a test overwrites some. UpdateScreen swaps the pages, so page() has to be asked
 * again after each call.
 */
#include <gtest/gtest.h>

#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "support/test_support.h"

namespace {

int Pixel(int page, int x, int y) { return GetPage(page).pixel[y][x]; }

// The drawing of one frame from given screen points, without a flight step.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartDefaultFlight();
    MoveAirplane();
  }
  int page() const { return GetVisualPage(); }
};

// The bar starts at column 10: power 0 colours that column alone, power 1 reaches column 320.
TEST_F(ScreenTest, ThrottleBarFromOnePixelToFullLength) {
  fEnginePower = Of(0.0);
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 10, 10), RED);
  EXPECT_EQ(Pixel(page(), 11, 10), 0);
  fEnginePower = Of(1.0);
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 320, 10), RED);
  EXPECT_EQ(Pixel(page(), 321, 10), 0);
}

TEST_F(ScreenTest, StickMarkersAtTheirReachAndAfterACrash) {
  // Just under 1.1 and exactly 1.0 must both put the aileron marker at column 330, so the excess
  // over 1.0 does not move it.
  fStickXPos = Of(1.0999999999999999);
  fStickYPos = Of(-1.0999999999999999);
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 330, 18), RED);  // aileron marker 10 left of centre
  EXPECT_EQ(Pixel(page(), 330, 22), RED);
  EXPECT_EQ(Pixel(page(), 338, 30), RED);  // elevator marker 10 below centre
  EXPECT_EQ(Pixel(page(), 342, 30), RED);
  fStickXPos = Of(1.0);  // as after a crash
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 330, 22), RED);
}

TEST_F(ScreenTest, ShadowIsDroppedWholeWhenOnePointLeavesItsRows) {
  // Each run of four points is the square (200,200), (210,200), (210,210), (200,210), with the
  // probed pixel (205,205) inside.
  for (int k = 0; k < kShadowPoints; ++k)
    iShadow[k] = ScreenPoint{int16_t(200 + 10 * (k % 4 == 1 || k % 4 == 2)),
                             int16_t(200 + 10 * (k % 4 >= 2))};
  struct Case {
    // Rows 1 and 479 pass, 0 and 480 do not, though the picture ends at row 349. Only the last
    // point moves, yet it blanks the first square too.
    int16_t row_of_last_point;
    bool drawn;
  } cases[] = {{479, true}, {350, true}, {480, false}, {0, false}, {1, true}};
  for (const Case& c : cases) {
    iShadow[7].y = c.row_of_last_point;
    UpdateScreen();
    EXPECT_EQ(Pixel(page(), 205, 205) == DARKGRAY, c.drawn) << c.row_of_last_point;
  }
}

TEST_F(ScreenTest, SceneryPointsOffTheScreenAreSkippedOrClipped) {
  // An x of -1 marks a point behind the pilot, so this removes all scenery but the points set
  // below.
  for (ScreenPoint& s : xBox) s = ScreenPoint{-1, 100};
  xBox[4] = ScreenPoint{640, 200};  // the right edge still counts
  xBox[5] = ScreenPoint{300, 350};  // and so does the bottom edge
  xBox[6] = ScreenPoint{641, 100};
  UpdateScreen();
  const int w4 = static_cast<int>(D(fBoxWidth[4]));
  EXPECT_EQ(Pixel(page(), 639, 200), BLUE);
  EXPECT_EQ(Pixel(page(), 639 - w4 + 1, 200 - w4), BLUE);
  EXPECT_EQ(Pixel(page(), 300, 349), BLUE);
  EXPECT_NE(Pixel(page(), 0, 100), BLUE);
}

TEST_F(ScreenTest, PolesAndMarkersAtTheDefaultZoom) {
  const int pole_heights[4] = {23, 25, 22, 19};
  const int marker_sides[8] = {9, 7, 3, 3, 15, 9, 3, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(int(D(fBoxWidth[k]) * 30.0), pole_heights[k]);
  // The width is a half side cut to whole pixels: 7 gives a side of 15, the marker probed around
  // column 500.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(2 * int(D(fBoxWidth[k + 4])) + 1, marker_sides[k]);

  for (ScreenPoint& s : xBox) s = ScreenPoint{-1, 0};
  xBox[0] = ScreenPoint{50, 300};
  xBox[8] = ScreenPoint{500, 300};
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 50, 300), DARKGRAY);
  EXPECT_EQ(Pixel(page(), 50, 300 - 23), DARKGRAY);
  EXPECT_NE(Pixel(page(), 50, 300 - 24), DARKGRAY);
  EXPECT_EQ(Pixel(page(), 500 - 7, 300 - 7), BLUE);
  EXPECT_EQ(Pixel(page(), 500 + 7, 300 + 7), BLUE);
  EXPECT_NE(Pixel(page(), 500 + 8, 300), BLUE);
}

TEST_F(ScreenTest, UndersideIsAllRedWhenBothFlagsAreSet) {
  bBottomVisible = 1;
  bAftVisible = 1;
  iAirplane[9] = ScreenPoint{100, 250};
  iAirplane[10] = ScreenPoint{200, 250};
  iAirplane[11] = ScreenPoint{200, 300};
  iAirplane[12] = ScreenPoint{100, 300};
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 150, 275), RED);
  EXPECT_EQ(Pixel(page(), 100, 275), DARKGRAY);  // outline
  // With only bAftVisible set the same surface turns white.
  bBottomVisible = 0;
  UpdateScreen();
  EXPECT_EQ(Pixel(page(), 150, 275), WHITE);
}

TEST_F(ScreenTest, PagesAlternateFromPageZeroAlsoPastTheCounterWrap) {
  EXPECT_EQ(iGraphPage, 0);
  UpdateScreen();
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(GetActivePage(), 1);
  UpdateScreen();
  EXPECT_EQ(GetVisualPage(), 1);
  EXPECT_EQ(GetActivePage(), 0);
  iGraphPage = 32767;
  // Page 1 is made active to match the odd counter 32767; the wrapped -32768 is even, so the next
  // frame goes to page 0.
  setactivepage(1);
  UpdateScreen();
  EXPECT_EQ(GetVisualPage(), 1);
  EXPECT_EQ(iGraphPage, -32768);
  EXPECT_EQ(GetActivePage(), 0);
  UpdateScreen();
  EXPECT_EQ(GetVisualPage(), 0);
}

}  // namespace
