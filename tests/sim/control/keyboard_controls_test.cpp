/*
 * Feeds keys to the keyboard reader and checks the sticks, throttle, zoom, crash and quit state
 * they leave behind. A key goes into a queue with QueueKeys, and one ReadKeyboardControls call
 * takes at most one key from it and changes shared flight globals. The tests read those globals
 * through D. Since that state outlives a test, each one starts with StartDefaultFlight, and a loop
 * over several keys has to call it again itself.
 */
#include "sim/control/keyboard_controls.h"

#include <gtest/gtest.h>

#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

class KeyboardControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDefaultFlight(); }
  // Queues one character and reads it at once, so each key has its own read call and none is left
  // waiting when the checks run.
  void Press(const std::string& keys) {
    for (char key : keys) {
      QueueKeys(std::string(1, key));
      ReadKeyboardControls();
    }
  }
};

TEST_F(KeyboardControlsTest, NoWaitingKeyChangesNothing) {
  ReadKeyboardControls();
  EXPECT_EQ(D(fStickXPos), 0.0);
  EXPECT_EQ(D(fEnginePower), 0.0);
  EXPECT_EQ(bQuit, 0);
}

TEST_F(KeyboardControlsTest, TakesOneKeyPerCallInTheOrderTyped) {
  QueueKeys("44q");
  ReadKeyboardControls();
  EXPECT_DOUBLE_EQ(D(fStickXPos), 0.1);
  ReadKeyboardControls();
  EXPECT_DOUBLE_EQ(D(fStickXPos), 0.2);
  EXPECT_EQ(bQuit, 0);
  ReadKeyboardControls();
  EXPECT_EQ(bQuit, 1);
}

// Ten steps of 0.1 stay a hair below 1.0, so an eleventh is still taken and
// the stick range reaches about +-1.1.
TEST_F(KeyboardControlsTest, SticksStopJustPastOneAndAHair) {
  struct Case {
    char key;
    F64* stick;
    double sign;
  } cases[] = {
      {'4', &fStickXPos, 1}, {'6', &fStickXPos, -1}, {'8', &fStickYPos, 1}, {'2', &fStickYPos, -1}};
  for (const Case& c : cases) {
    // Without a new start '6' would begin from the +1.1 that '4' left, not from the centre.
    StartDefaultFlight();
    Press(std::string(10, c.key));
    // Multiplying by sign turns the negative directions positive, so one set of bounds serves all
    // four keys.
    EXPECT_LT(D(*c.stick) * c.sign, 1.0) << c.key;
    EXPECT_GT(D(*c.stick) * c.sign, 0.99) << c.key;
    Press(std::string(1, c.key));
    const double reach = D(*c.stick) * c.sign;
    EXPECT_LT(reach, 1.1) << c.key;
    EXPECT_GT(reach, 1.09) << c.key;
    Press(std::string(5, c.key));
    EXPECT_EQ(D(*c.stick) * c.sign, reach) << c.key;
  }
}

TEST_F(KeyboardControlsTest, ThrottleStepsEndExactlyAtOneAndZero) {
  Press(std::string(10, 'a'));
  EXPECT_LT(D(fEnginePower), 1.0);
  // A plain step would give about 1.1; the throttle has to land on exactly 1.0.
  Press("a");
  EXPECT_EQ(D(fEnginePower), 1.0);
  // Nine steps down from 1.0 leave a hair over 0.1 through rounding, and the tenth leaves about
  // 1.4e-16 rather than zero. It takes an eleventh to reach exactly 0.0.
  Press(std::string(9, 'z'));
  EXPECT_GT(D(fEnginePower), 0.1);
  Press("z");
  EXPECT_GT(D(fEnginePower), 0.0);
  EXPECT_LT(D(fEnginePower), 1e-15);
  Press("z");
  EXPECT_EQ(D(fEnginePower), 0.0);
  Press("s");
  EXPECT_EQ(D(fEnginePower), 1.0);
  Press("x");
  EXPECT_EQ(D(fEnginePower), 0.0);
}

TEST_F(KeyboardControlsTest, CentreKeyCentresOnlyTheAileronStick) {
  Press("4488");
  Press("5");
  EXPECT_EQ(D(fStickXPos), 0.0);
  EXPECT_DOUBLE_EQ(D(fStickYPos), 0.2);
}

// Upper case, codes of 128 and above and the leading zero of a two-code key
// are no commands; the second code of such a key acts like its character.
TEST_F(KeyboardControlsTest, OnlyTheCommandCharactersAct) {
  Press("QAZS\xb4\x00");
  EXPECT_EQ(bQuit, 0);
  EXPECT_EQ(D(fEnginePower), 0.0);
  EXPECT_EQ(D(fStickXPos), 0.0);
  // The length of 2 keeps the leading zero, at which a plain C string would end. The literal is in
  // two pieces because "\04" would be read as one octal escape.
  Press(
      std::string("\0"
                  "4",
                  2));  // 52 is also the scan code of a keypad key
  EXPECT_DOUBLE_EQ(D(fStickXPos), 0.1);
}

TEST_F(KeyboardControlsTest, WhileCrashedOnlyZoomResetAndQuitAct) {
  bCrash = 1;
  // Starting off centre lets the test notice the final '5', which would otherwise set the stick to
  // 0.
  fStickXPos = Of(1.0);
  Press("4682asz5");
  EXPECT_EQ(D(fStickXPos), 1.0);
  EXPECT_EQ(D(fStickYPos), 0.0);
  EXPECT_EQ(D(fEnginePower), 0.0);
  Press("+");
  EXPECT_EQ(D(fG), 512.0);
  Press("i");
  EXPECT_EQ(bCrash, 0);
  EXPECT_EQ(D(fG), 256.0);
  EXPECT_EQ(D(fStickXPos), 0.0);
  Press("q");
  EXPECT_EQ(bQuit, 1);
}

TEST_F(KeyboardControlsTest, ZoomDoublesAndHalvesWithinItsBounds) {
  const double width = D(fBoxWidth[1]);
  Press("+");
  EXPECT_EQ(D(fG), 512.0);
  EXPECT_EQ(D(fBoxWidth[1]), 2 * width);
  Press("--");
  EXPECT_EQ(D(fG), 128.0);
  EXPECT_EQ(D(fBoxWidth[1]), width / 2);

  // 256 * 2^16 = 2^24 is the largest zoom; 256 / 2^18 = 2^-10 the smallest.
  for (int k = 0; k < 40; ++k) Press("+");
  EXPECT_EQ(D(fG), 16777216.0);
  // From 2^24 down to 2^-10 takes 34 halvings, so the other 46 presses push against the lower
  // bound.
  for (int k = 0; k < 80; ++k) Press("-");
  EXPECT_EQ(D(fG), 1.0 / 1024);
  Press("i");
  EXPECT_EQ(D(fG), 256.0);
  EXPECT_EQ(D(fBoxWidth[1]), width);
}

}  // namespace
