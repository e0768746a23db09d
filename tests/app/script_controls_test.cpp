// Control lines in input scripts: "FRAME:CONTROL VALUE" beside the key lines.
#include <gtest/gtest.h>

#include <string>

#include "app/input_script.h"
#include "app/key_queue.h"
#include "support/test_support.h"

namespace {

// Gives "ok" or the error text, so that one comparison checks both the outcome and the message.
// The name "keys.txt" is just what the messages start with; no file is read.
std::string Parse(const std::string& text) {
  char error[256] = "";
  if (InputScriptParse("keys.txt", text.data(), text.size(), error, sizeof error)) return "ok";
  return error;
}

// The parsed script and the key queue are global: both are emptied before a test, and the script
// again after it, so that no lines reach another test.
class ScriptControls : public testing::Test {
 protected:
  void SetUp() override {
    InputScriptClear();
    KeyQueueClear();
  }
  void TearDown() override { InputScriptClear(); }
};

TEST_F(ScriptControls, MalformedControlLinesAreReported) {
  // A few cases are near misses. A second space counts as part of the value and makes it bad.
  // 0x1.00000000000008p0 has 14 hexadecimal digits after the point, where a double holds 13, so it
  // is refused rather than rounded. Key and control lines share one frame order, so either kind
  // may be the one that goes back.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"3:rudder 0x1p-1\n",
       "keys.txt:1: expected aileron, elevator, throttle or end after the ':'"},
      {"3: aileron 0x1p-1\n",
       "keys.txt:1: expected aileron, elevator, throttle or end after the ':'"},
      {"3:aileron\n", "keys.txt:1: expected one space and a value after the control"},
      {"3:aileron \n",
       "keys.txt:1: bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number"},
      {"3:aileron  0x1p-1\n",
       "keys.txt:1: bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number"},
      {"3:aileron nan\n",
       "keys.txt:1: bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number"},
      {"3:aileron 0x1.00000000000008p0\n",
       "keys.txt:1: the value is not exactly a double; write it as %a does"},
      {"5 a\n4:throttle 1\n", "keys.txt:2: frame number smaller than the line before"},
      {"5:throttle 1\n4 a\n", "keys.txt:2: frame number smaller than the line before"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.error) << c.text;
}

TEST_F(ScriptControls, OneFrameHasAtMostSoManyControlLines) {
  // Builds as many control lines as one frame may have. Two full frames in a row pass, so the
  // count starts again with each frame, and the key line after them does not add to it.
  const auto full_frame = [](int frame) {
    std::string lines;
    for (int k = 0; k < kMaxControlsPerFrame; ++k) lines += std::to_string(frame) + ":throttle 1\n";
    return lines;
  };
  ASSERT_EQ(Parse(full_frame(3) + full_frame(4) + "4 a\n"), "ok");
  // The count covers the frame's control lines together, whichever control they name: the aileron
  // line is one too many after the throttle lines.
  EXPECT_EQ(Parse(full_frame(3) + "3:aileron 0\n"),
            "keys.txt:" + std::to_string(kMaxControlsPerFrame + 1) +
                ": more than 1024 control lines for one frame");
}

// Key lines keep their meaning, also those that look like control lines
// after the space; control lines come out in file order, by frame.
TEST_F(ScriptControls, ControlLinesAreKeptApartFromKeys) {
  // The character after the frame number decides: a space starts keys, even "=aileron 1", and a
  // ':' starts a control. One line ends in a carriage return and newline, which must not spoil its
  // value.
  ASSERT_EQ(Parse("0 =aileron 1\n"
                  "2:aileron 0x1.8p-1\r\n"
                  "2:throttle 0.5\n"
                  "2 4\n"
                  "7:elevator -0x1p+0\n"),
            "ok");
  // Queues the keys up to frame 7 but leaves the control lines to be fetched below.
  InputScriptQueueUpTo(7);
  std::string keys;
  while (!KeyQueueEmpty()) keys += static_cast<char>(KeyQueuePop());
  EXPECT_EQ(keys, "=aileron 14");

  ScriptControl line;
  // A line is handed out once its frame is reached, one line a call: nothing at frame 1, then the
  // two of frame 2 in file order. 0x1.8p-1 is 1.5 / 2 = 0.75.
  EXPECT_FALSE(InputScriptNextControl(1, line));
  ASSERT_TRUE(InputScriptNextControl(2, line));
  EXPECT_EQ(line.control, Control::kAileron);
  EXPECT_EQ(D(line.value), 0.75);
  ASSERT_TRUE(InputScriptNextControl(2, line));
  EXPECT_EQ(line.control, Control::kThrottle);
  EXPECT_EQ(D(line.value), 0.5);
  EXPECT_FALSE(InputScriptNextControl(6, line));
  // The line for frame 7 is still handed out when first asked for at frame 9; after that none is
  // left.
  ASSERT_TRUE(InputScriptNextControl(9, line));
  EXPECT_EQ(line.control, Control::kElevator);
  EXPECT_EQ(D(line.value), -1.0);
  EXPECT_FALSE(InputScriptNextControl(9, line));
}

}  // namespace
