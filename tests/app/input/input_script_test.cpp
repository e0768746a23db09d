/*
 * Checks the input script, which feeds keys and control values to a run by frame number. A test
 * loads a script from memory, or from a pipe, and then asks for frames in rising order:
 * InputScriptQueueUpTo moves due keys into the key queue, while control lines wait until
 * InputScriptNextControl takes them one by one. Script and key queue are global state, so the
 * fixture resets them around the tests. Reading can hand out messages along the way, which the
 * helper collects in told. The round trip of FormatScriptKey through the parser is covered too.
 */
#include "app/input/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/input/key_queue.h"
#include "app/input/text_lines.h"
#include "app/output/recorder.h"
#include "support/test_support.h"

namespace {

// On "ok" the parsed script is loaded and is what the later InputScript calls read; the test needs
// no handle to it.
std::string Parse(const std::string& text) {
  Error error;
  if (InputScriptParse("keys.txt", text.data(), text.size(), error)) return "ok";
  return error.text;
}

// What the reading handed out to tell, a line each.
std::string told;

// All keys queued for frames up to frame, in order, read on after every
// message as the run does.
std::string KeysUpTo(int32_t frame) {
  // A false return means there is a message to tell, not that reading is over, so the call is
  // repeated with a fresh Error until it returns true.
  for (Error message; !InputScriptQueueUpTo(frame, message); message = Error())
    told += std::string(message.text) + "\n";
  // The queue is emptied only after all messages, so lines due in the same call share its room.
  std::string keys;
  while (!KeyQueueEmpty()) keys += static_cast<char>(KeyQueuePop());
  return keys;
}

class InputScriptTest : public testing::Test {
 protected:
  // A script or keys left by an earlier test would otherwise leak into this one. The string told
  // is not reset here: tests that compare it clear it themselves.
  void SetUp() override {
    InputScriptClose();
    KeyQueueClear();
  }
  void TearDown() override { InputScriptClose(); }
};

TEST_F(InputScriptTest, MalformedLinesAreReportedWithFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"a 4\n", "keys.txt:1: expected a frame number at the start of the line"},
      {" 4\n", "keys.txt:1: expected a frame number at the start of the line"},
      {"-1 4\n", "keys.txt:1: expected a frame number at the start of the line"},
      {"0 4\n12\n", "keys.txt:2: expected one space after the frame number"},
      {"12\t4\n", "keys.txt:1: expected one space after the frame number"},
      {"# note\n\n3 \\q\n",
       "keys.txt:3: bad escape: use '\\\\' for a backslash or '\\xHH' for a byte"},
      {"3 \\x4\n", "keys.txt:1: bad escape: '\\x' needs two hexadecimal digits"},
      {"3 \\xg0\n", "keys.txt:1: bad escape: '\\x' needs two hexadecimal digits"},
      {"3 ab\\\n", "keys.txt:1: bad escape: use '\\\\' for a backslash or '\\xHH' for a byte"},
      {"5 a\n4 b\n", "keys.txt:2: frame number smaller than the line before"},
      {"2147483648 a\n", "keys.txt:1: frame number out of range"},
      {"99999999999999999999 a\n", "keys.txt:1: frame number out of range"},
      {"5:end now\n", "keys.txt:1: expected nothing after 'end'"},
      {"0 x\n5:end\n9 a\n", "keys.txt:3: nothing may follow the end line"},
      {"5:end\n5:end\n", "keys.txt:2: nothing may follow the end line"},
      {"5:end\n5:throttle 1\n", "keys.txt:2: nothing may follow the end line"},
      {"7:end\n6 a\n", "keys.txt:2: frame number smaller than the line before"},
      // A byte-order mark is skipped at the start of the file only.
      {"0 a\n\xEF\xBB\xBF"
       "1 b\n",
       "keys.txt:2: expected a frame number at the start of the line"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.error) << c.text;
}

TEST_F(InputScriptTest, KeysAndEscapesBecomeBytes) {
  // The expected keys are a std::string because one case holds a NUL byte, which would end a C
  // string; that case gives its length of 2 explicitly. A line with nothing after the separating
  // blank is valid and queues no key.
  const struct {
    const char* text;
    std::string keys;
  } cases[] = {
      {"0 4\n", "4"},
      {"0 a b\n", "a b"},  // blanks after the separating one are keys
      {"0  \n", " "},
      {"0 \\\\\n", "\\"},
      {"0 \\x00H\n", std::string("\0H", 2)},  // the Up key's two codes
      {"0 \\xFF\\xfe\n", "\xff\xfe"},
      {"# comment\n\n0 q\r\n", "q"},  // CRLF line ends
      {"0 a\n0 b", "ab"},             // equal frames; no final line feed
      {"0 \n", ""},
      {"2147483647 z\n", ""},  // not due by frame 10
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Parse(c.text), "ok") << c.text;
    EXPECT_EQ(KeysUpTo(10), c.keys) << c.text;
    KeyQueueClear();
  }
}

TEST_F(InputScriptTest, AByteOrderMarkAtTheStartIsSkipped) {
  // The mark's literal ends before a following 0, since that digit would be read as part of the
  // \xBF escape.
  const struct {
    const char* text;
    const char* keys;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "0 a\n",
       "a"},
      {"\xEF\xBB\xBF# written on another system\n0 b\n", "b"},
      {"\xEF\xBB\xBF\n0 c\n", "c"},
      {"\xEF\xBB\xBF"
       "0:throttle 1\n0 d\n",
       "d"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Parse(c.text), "ok") << c.text;
    EXPECT_EQ(KeysUpTo(0), c.keys) << c.text;
  }
}

TEST_F(InputScriptTest, KeysArriveAtTheirFrames) {
  ASSERT_EQ(Parse("0 x\n2 a\n2 b\n5 q\n"), "ok");
  EXPECT_EQ(KeysUpTo(0), "x");
  EXPECT_EQ(KeysUpTo(1), "");
  // Both lines for frame 2 come out in file order as one run of keys.
  EXPECT_EQ(KeysUpTo(2), "ab");
  EXPECT_TRUE(InputScriptHasPending());
  // Asking for a later frame takes everything due until then: the key of frame 5 arrives at frame
  // 9.
  EXPECT_EQ(KeysUpTo(9), "q");
  EXPECT_FALSE(InputScriptHasPending());
}

TEST_F(InputScriptTest, AFailedParseKeepsThePreviousScript) {
  ASSERT_EQ(Parse("1 a\n"), "ok");
  // The second line goes back from frame 1 to 0, so this parse fails; the script loaded before it
  // has to survive whole.
  ASSERT_NE(Parse("1 a\n0 b\n"), "ok");
  EXPECT_EQ(KeysUpTo(1), "a");
}

TEST_F(InputScriptTest, AnEndLineEndsTheRunAfterItsFrame) {
  ASSERT_EQ(Parse("0 x\n5 a\n5:end\n# a comment after the end\n\n"), "ok");
  EXPECT_EQ(KeysUpTo(4), "x");
  // The end line is not reported ahead of time: -1 stands until the reading has reached its frame.
  EXPECT_EQ(InputScriptEndFrame(), -1);
  EXPECT_EQ(KeysUpTo(5), "a");
  EXPECT_EQ(InputScriptEndFrame(), 5);
  EXPECT_FALSE(InputScriptHasPending());
  // A script that names its own end does not count as used up, though nothing is pending any more.
  EXPECT_FALSE(InputScriptUsedUp());
}

TEST_F(InputScriptTest, AScriptIsUsedUpOnceEveryLineIsTakenAndApplied) {
  ASSERT_EQ(Parse("0 x\n3:throttle 1\n"), "ok");
  EXPECT_FALSE(InputScriptUsedUp());
  EXPECT_EQ(KeysUpTo(3), "x");
  // Being used up takes two things: the lines have been read, and the control values have been
  // taken. KeysUpTo does only the first.
  EXPECT_FALSE(InputScriptUsedUp());  // the control waits for its flight step
  ScriptControl control;
  Error error;
  ASSERT_TRUE(InputScriptNextControl(3, control, error));
  EXPECT_TRUE(InputScriptUsedUp());
  InputScriptClose();
  EXPECT_FALSE(InputScriptUsedUp());  // no script at all
}

TEST_F(InputScriptTest, TheIntroScreenNeedsAKeyOnFrame0) {
  // A key line for frame 0 counts only if it holds a key: "0 " alone is not enough, but a further
  // line for frame 0 can supply one. Control lines do not count, nor do keys for later frames.
  const struct {
    const char* text;
    bool intro_key;
  } cases[] = {
      {"0 x\n", true},     {"0 \n0 y\n", true}, {"0:throttle 1\n0 y\n", true},
      {"0 \n", false},     {"3 x\n", false},    {"0:throttle 1\n50 2\n51 q\n", false},
      {"# none\n", false}, {"", false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Parse(c.text), "ok") << c.text;
    EXPECT_EQ(InputScriptHasIntroKey(), c.intro_key) << c.text;
  }
}

TEST_F(InputScriptTest, ALineIsAtMostOneMebibyte) {
  // The 2 leaves room for "1 " in front, so the whole line is exactly at the limit, not counting
  // its line feed. One more 'a' is too much.
  const std::string fits(kMaxTextLineLength - 2, 'a');
  ASSERT_EQ(Parse("0 x\n1 " + fits + "\n2 b"), "ok");
  EXPECT_EQ(Parse("0 x\n1 " + fits + "a\n"), "keys.txt:2: line too long (more than 1048576 bytes)");
  // The length is reported before the content: these NUL bytes would also fail as a frame number.
  EXPECT_EQ(Parse(std::string(kMaxTextLineLength + 1, '\0')),
            "keys.txt:1: line too long (more than 1048576 bytes)");
}

// A pipe cannot be read twice: its lines are checked as the frames take
// them, and a fault ends the reading.
TEST_F(InputScriptTest, APipeIsCheckedAsItIsRead) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = "0 x\n2 a\n1 b\n";
  // The 12 bytes fit into the pipe's buffer, so writing does not block although nobody reads yet.
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // With the write end closed, the reader gets an end of file after the last line instead of
  // waiting for more.
  close(ends[1]);
  Error error;
  // Opening this path gives the script a descriptor of its own, so the test can close ends[0]
  // right after.
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  ASSERT_TRUE(InputScriptOpen(path.c_str(), error)) << error.text;
  close(ends[0]);
  EXPECT_TRUE(InputScriptHasIntroKey());  // not known before it is read
  EXPECT_EQ(KeysUpTo(0), "x");
  EXPECT_FALSE(InputScriptFailed());
  told.clear();
  EXPECT_EQ(KeysUpTo(5), "a");
  EXPECT_TRUE(InputScriptFailed());
  EXPECT_EQ(told, path + ":3: frame number smaller than the line before\n");
  // The fault is handed out once.
  EXPECT_EQ(KeysUpTo(6), "");
  EXPECT_EQ(told, path + ":3: frame number smaller than the line before\n");
  // Reading that stopped at a fault is not a script that was played to its end.
  EXPECT_FALSE(InputScriptUsedUp());
}

TEST_F(InputScriptTest, KeysBeyondTheQueuesRoomAreDroppedAndReported) {
  ASSERT_EQ(Parse("0 abcdefghijklmnopqrstuvwxyz\n0 12\n3 fits\n"), "ok");
  told.clear();
  EXPECT_EQ(KeysUpTo(0), "abcdefghijklmno");
  EXPECT_EQ(KeysUpTo(3), "fits");
  EXPECT_EQ(told,
            "keys.txt:1: the keyboard queue holds 15 keys: 11 of the line's 26 keys are lost\n"
            "keys.txt:2: the keyboard queue holds 15 keys: 2 of the line's 2 keys are lost\n");
}

TEST(ScriptKeyFormat, EveryByteSurvivesTheRoundTrip) {
  std::string line = "0 ";
  std::string expected;
  for (int key = 0; key < 256; ++key) {
    // Room for the longest form, \xHH with 4 characters, and the NUL.
    char text[5];
    const int length = FormatScriptKey(static_cast<uint8_t>(key), text);
    ASSERT_EQ(static_cast<int>(std::strlen(text)), length);
    // Codes 33 to 126 stand for themselves except the backslash, which is doubled; all others, the
    // blank (32) included, become \xHH. Hence the lengths 1, 2 and 4.
    const bool plain = key >= 33 && key <= 126 && key != '\\';
    EXPECT_EQ(length, plain ? 1 : key == '\\' ? 2 : 4) << key;
    line += text;
    expected += static_cast<char>(key);
  }
  // The search starts at index 2, behind the blank that separates the frame number.
  EXPECT_EQ(line.find(' ', 2), std::string::npos);  // the blank is escaped too
  Error error;
  ASSERT_TRUE(InputScriptParse("r", line.data(), line.size(), error)) << error.text;
  // The queue holds only 15 keys: read each byte back from a line of its own.
  std::string replayed;
  // The long line above shows only that all 256 forms parse together; this loop checks which byte
  // each one gives.
  for (int key = 0; key < 256; ++key) {
    char text[5];
    FormatScriptKey(static_cast<uint8_t>(key), text);
    const std::string one = "0 " + std::string(text) + "\n";
    ASSERT_TRUE(InputScriptParse("r", one.data(), one.size(), error)) << error.text;
    KeyQueueClear();
    ASSERT_TRUE(InputScriptQueueUpTo(0, error)) << error.text;
    ASSERT_FALSE(KeyQueueEmpty());
    replayed += static_cast<char>(KeyQueuePop());
  }
  EXPECT_EQ(replayed, expected);
}

// Control lines, "FRAME:CONTROL VALUE", beside the key lines.
TEST_F(InputScriptTest, MalformedControlLinesAreReportedWithFileAndLine) {
  // The value starts right after one space, so a second space is already a bad value.
  // 0x1.00000000000008p0 is 1 + 2^-53, which needs one fraction bit more than the 52 a double has;
  // it is refused rather than rounded. Key and control lines share one order of frames, as the
  // last two cases show.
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
      {"3:aileron 1e309\n", "keys.txt:1: number too large for a double"},
      {"3:aileron 0x1.00000000000008p0\n",
       "keys.txt:1: the value is not exactly a double; write it as %a does"},
      {"5 a\n4:throttle 1\n", "keys.txt:2: frame number smaller than the line before"},
      {"5:throttle 1\n4 a\n", "keys.txt:2: frame number smaller than the line before"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.error) << c.text;
}

TEST_F(InputScriptTest, OneFrameHasAtMostSoManyControlLines) {
  const auto full_frame = [](int frame) {
    std::string lines;
    for (int k = 0; k < kMaxControlsPerFrame; ++k) lines += std::to_string(frame) + ":throttle 1\n";
    return lines;
  };
  // Two full frames in a row pass, so the count starts anew with each frame, and key lines are not
  // part of it.
  ASSERT_EQ(Parse(full_frame(3) + full_frame(4) + "4 a\n"), "ok");
  // The limit is for the frame, not for each control: an aileron line after 1024 throttle lines is
  // one too many.
  EXPECT_EQ(Parse(full_frame(3) + "3:aileron 0\n"),
            "keys.txt:" + std::to_string(kMaxControlsPerFrame + 1) +
                ": more than 1024 control lines for one frame");
}

// Key lines keep their meaning, also those that look like control lines
// after the space; control lines come out in file order, by frame.
TEST_F(InputScriptTest, ControlLinesAreKeptApartFromKeys) {
  // What follows the frame number decides the kind of line: a blank makes keys of all the rest, a
  // ':' makes a control line.
  ASSERT_EQ(Parse("0 =aileron 1\n"
                  "2:aileron 0x1.8p-1\r\n"
                  "2:throttle 0.5\n"
                  "2 4\n"
                  "7:elevator -0x1p+0\n"),
            "ok");
  // The ten characters "=aileron 1" of frame 0 and the key 4 of frame 2, together 11 keys and so
  // within the queue's 15. The control lines between them add none.
  EXPECT_EQ(KeysUpTo(7), "=aileron 14");

  ScriptControl line;
  Error error;
  // False without an error means that nothing is due by this frame; the line stays for a later
  // call.
  EXPECT_FALSE(InputScriptNextControl(1, line, error));
  ASSERT_TRUE(InputScriptNextControl(2, line, error));
  EXPECT_EQ(line.control, Control::kAileron);
  // 0x1.8p-1 is 1.5 / 2.
  EXPECT_EQ(D(line.value), 0.75);
  ASSERT_TRUE(InputScriptNextControl(2, line, error));
  EXPECT_EQ(line.control, Control::kThrottle);
  EXPECT_EQ(D(line.value), 0.5);
  EXPECT_FALSE(InputScriptNextControl(6, line, error));
  // A line whose frame has passed is still handed out: that of frame 7 at frame 9.
  ASSERT_TRUE(InputScriptNextControl(9, line, error));
  EXPECT_EQ(line.control, Control::kElevator);
  EXPECT_EQ(D(line.value), -1.0);
  EXPECT_FALSE(InputScriptNextControl(9, line, error));
}

}  // namespace
