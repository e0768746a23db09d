/*
 * Runs the intro screen against a presenter that records pictures instead of displaying them, then
 * checks what was presented, what state is left and where the key press went. SetUp starts a
 * default flight, empties the record and installs the recorder, and each test queues a key before
 * ShowIntroScreen, which takes it before returning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/control/key_input.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/device/presenter.h"
#include "sim/display/intro_screen.h"
#include "support/test_support.h"

namespace {

// Remembers every picture the device presented.
struct Shown {
  int page;
  int background;
  int coloured_pixels;
};
std::vector<Shown> shown;

int ColouredPixels(const Page& page) {
  int count = 0;
  for (const auto& row : page.pixel)
    for (uint8_t p : row) count += p != 0;
  return count;
}

bool RecordingOpen() { return true; }
void RecordingShow(const Page& page, int background) {
  // Pixels are counted at the moment of showing, since the page is cleared later. Pages are told
  // apart by address: whatever is not page 0 is recorded as 1.
  shown.push_back({&page == &GetPage(0) ? 0 : 1, background, ColouredPixels(page)});
}
void RecordingClose() {}
const Presenter kRecording = {RecordingOpen, RecordingShow, RecordingClose};

class IntroScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartDefaultFlight();
    shown.clear();
    SetPresenter(&kRecording);
  }
};

TEST_F(IntroScreenTest, AppearsOnlyWhenCompleteAndLeavesAnEmptyGreyPage) {
  QueueKeys("x");
  ShowIntroScreen();
  // Only the empty page 1 is shown while page 0 is drawn; page 0 is first
  // shown complete, on black.
  size_t first_of_page0 = 0;
  while (first_of_page0 < shown.size() && shown[first_of_page0].page == 1) {
    EXPECT_EQ(shown[first_of_page0].coloured_pixels, 0);
    ++first_of_page0;
  }
  ASSERT_LT(first_of_page0, shown.size());
  EXPECT_GT(first_of_page0, 0u);
  EXPECT_GT(shown[first_of_page0].coloured_pixels, 50000);
  EXPECT_EQ(shown[first_of_page0].background, BLACK);

  EXPECT_EQ(ColouredPixels(GetPage(1)), 0);  // page 1 never drawn on
  EXPECT_EQ(ColouredPixels(GetPage(0)), 0);  // cleared after the key
  EXPECT_EQ(GetBkColor(), LIGHTGRAY);
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
}

TEST_F(IntroScreenTest, TheKeyIsConsumedWithoutAnyOtherEffect) {
  for (const char* key : {"q", "i"}) {
    // The fixture runs SetUp once per test, so the second key needs its own fresh flight and
    // record.
    SetUp();
    fEnginePower = Of(0.5);
    QueueKeys(key);
    ShowIntroScreen();
    EXPECT_TRUE(!kbhit());
    // A key left in the queue would take effect here, quitting on q or resetting the engine power
    // on i.
    ReadKeyboardControls();
    EXPECT_EQ(bQuit, 0) << key;
    EXPECT_EQ(D(fEnginePower), 0.5) << key;  // no reset either
  }
}

TEST_F(IntroScreenTest, DrawsTheSameWhateverTheParameters) {
  QueueKeys("x");
  ShowIntroScreen();
  // Copied out now because SetUp empties shown.
  const int first = shown.back().coloured_pixels;
  SetUp();
  fG = Of(1024);
  fA = Of(-3);
  QueueKeys("x");
  ShowIntroScreen();
  EXPECT_EQ(shown.back().coloured_pixels, first);
}

}  // namespace
