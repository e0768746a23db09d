// Pages, colours, the background colour and the presenter calls.
#include <gtest/gtest.h>

#include <vector>

#include "sim/display/device/presenter.h"
#include "sim/display/device_test_util.h"
#include "support/test_support.h"

namespace {

// A presenter that records what it is asked to do.
struct Shown {
  // Kept as an address, so a test can tell which page was shown, but not what it held at that
  // moment.
  const Page* page;
  int background;
};
// open_result is an input that a test sets to make opening fail; the other fields record the
// calls.
struct Recording {
  bool open_result = true;
  int opens = 0, closes = 0;
  std::vector<Shown> shown;
};
// At namespace scope because the presenter's lambdas capture nothing and have no other way to
// reach it.
Recording recording;

const Presenter kRecordingPresenter = {
    [] {
      ++recording.opens;
      return recording.open_result;
    },
    [](const Page& page, int background) {
      recording.shown.push_back({&page, background});
    },
    [] { ++recording.closes; },
};

// Page 0 active and shown, white ink and fill on black, both pages blank.
void ExpectPowerOnState() {
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(GetColor(), WHITE);
  EXPECT_EQ(GetFillColor(), WHITE);
  EXPECT_EQ(GetBkColor(), BLACK);
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
  EXPECT_TRUE(SetPixels(GetPage(1)).empty());
}

class DeviceStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshStart();
    // Emptied after FreshStart, so the counts start at zero for the test body.
    recording = Recording{};
    SetPresenter(&kRecordingPresenter);
  }
  // Removes the presenter so that later tests don't go on recording into the shared object.
  void TearDown() override { SetPresenter(nullptr); }
};

TEST_F(DeviceStateTest, ResetGivesThePowerOnState) {
  // Moves each setting away from its power-on value and marks page 1, since a reset that did
  // nothing would otherwise pass.
  setactivepage(1);
  setvisualpage(1);
  setcolor(RED);
  setfillstyle(SOLID_FILL, BLUE);
  setbkcolor(LIGHTGRAY);
  bar(0, 0, 10, 10);
  ResetGraphics();
  ExpectPowerOnState();
}

// A fresh device, before anything resets it: the first frame of every run
// is drawn from this state.
TEST(DevicePowerOnTest, AFreshDeviceIsInThePowerOnState) {
  // A plain TEST, because the fixture's SetUp would call FreshStart before the state could be
  // looked at.
  EXPECT_NE(graphresult(), 0);  // not initialised
  ExpectPowerOnState();
}

TEST_F(DeviceStateTest, InitgraphReportsWhetherThePresenterOpened) {
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), 0);
  recording.open_result = false;
  initgraph(&driver, &mode, "");
  EXPECT_NE(graphresult(), 0);
  // The failed attempt counts too: each initgraph asks the presenter to open, even after an
  // earlier success.
  EXPECT_EQ(recording.opens, 2);
  restorecrtmode();
  EXPECT_EQ(recording.closes, 1);
}

TEST_F(DeviceStateTest, PagesAreDrawnAndShownIndependently) {
  setactivepage(1);
  setvisualpage(0);
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 639, 349);
  EXPECT_TRUE(SetPixels(GetPage(0)).empty());
  EXPECT_EQ(GetPage(1).pixel[175][320], RED);
  setactivepage(0);
  setvisualpage(1);
  cleardevice();  // page 0, not the one shown
  EXPECT_EQ(GetPage(1).pixel[175][320], RED);
  // One entry for each setvisualpage call, even the first, which names the page already shown.
  // Drawing, clearing and changing the active page present nothing.
  ASSERT_EQ(recording.shown.size(), 2u);
  EXPECT_EQ(recording.shown[0].page, &GetPage(0));
  EXPECT_EQ(recording.shown[1].page, &GetPage(1));
  setactivepage(1);
  cleardevice();
  EXPECT_TRUE(SetPixels(GetPage(1)).empty());
}

TEST_F(DeviceStateTest, IgnoresPageNumbersOtherThanZeroAndOne) {
  for (int page : {-1, 2, 32767}) {
    setactivepage(page);
    setvisualpage(page);
  }
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_TRUE(recording.shown.empty());
}

TEST_F(DeviceStateTest, BackgroundColourChangesWhatZeroShowsNotThePixels) {
  setbkcolor(LIGHTGRAY);
  cleardevice();
  EXPECT_EQ(GetPage(0).pixel[0][0], 0);
  EXPECT_EQ(GetBkColor(), LIGHTGRAY);
  // Makes the presenter receive the background. Checking only the last entry leaves open whether
  // setbkcolor presents as well.
  setvisualpage(0);
  ASSERT_FALSE(recording.shown.empty());
  EXPECT_EQ(recording.shown.back().background, LIGHTGRAY);
  EXPECT_EQ(recording.shown.back().page, &GetPage(0));
}

TEST_F(DeviceStateTest, ColoursAreTakenModuloSixteen) {
  setcolor(16 + RED);
  // -1 has to wrap to 15, which is WHITE; the C++ % operator alone would leave it at -1.
  setfillstyle(SOLID_FILL, -1);
  EXPECT_EQ(GetColor(), RED);
  EXPECT_EQ(GetFillColor(), WHITE);
}

TEST(DevicePalette, IsTheDefaultSixteenColours) {
  // Written as 0xRRGGBB. Colour 6 breaks the pattern with its green halved, 0xAA5500 instead of
  // 0xAAAA00, which makes it brown.
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(PaletteRgb(c), expected[c]) << "colour " << c;
}

}  // namespace
