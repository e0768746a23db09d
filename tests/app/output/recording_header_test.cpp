/*
 * Checks the two comment lines that open a recording: the first names the program, the second
 * gives the airplane's seven values as hexadecimal floats. Headers are formatted and parsed back,
 * near misses are refused, and two airplanes are compared value by value. The last test takes
 * headers through the input script, which is parsed, queued up to frame 0, asked about its
 * airplane and closed for each case in turn.
 */
#include "app/output/recording_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/input/input_script.h"

namespace {

// The built-in airplane's values.
constexpr AirplaneBits kBuiltIn = {{0x3F747AE147AE147B, 0x3F847AE147AE147B, 0x3F50624DD2F1A9FC,
                                    0x3F847AE147AE147B, 0x3FC999999999999A, 0x3FB999999999999A,
                                    0x4070000000000000}};

std::string Header(const AirplaneBits& airplane) {
  char text[512];
  // The returned length, not a terminating zero, sets the size of the string.
  const int length = FormatRecordingHeader("wingsim87", airplane, text, sizeof text);
  return std::string(text, static_cast<size_t>(length));
}

bool Parse(const std::string& line, AirplaneBits& airplane) {
  return ParseAirplaneLine(line.data(), line.data() + line.size(), airplane);
}

// The digits follow from the bits: 0x3F747AE147AE147B has the exponent 0x3F7, which is 1015 - 1023
// = -8, and the fraction 47ae147ae147b. Of the first line only the start is compared.
TEST(RecordingHeader, NamesTheProgramAndTheAirplaneInExactHex) {
  const std::string header = Header(kBuiltIn);
  EXPECT_EQ(header.rfind("# recorded by wingsim87 ", 0), 0u) << header;
  EXPECT_EQ(header.substr(header.find('\n') + 1),
            "# airplane thrust 0x1.47ae147ae147bp-8 drag 0x1.47ae147ae147bp-7 lift "
            "0x1.0624dd2f1a9fcp-10 gravity 0x1.47ae147ae147bp-7 aileron 0x1.999999999999ap-3 "
            "elevator 0x1.999999999999ap-4 zoom 0x1p+8\n");
}

// Every value an airplane file can give reads back to the same bits: the
// negative zero, the smallest subnormal, the largest double.
TEST(RecordingHeader, TheAirplaneLineReadsBackToTheSameBits) {
  const AirplaneBits odd = {{0x8000000000000000, 0x0000000000000001, 0x7FEFFFFFFFFFFFFF,
                             0xBFF0000000000000, 0, 0x000FFFFFFFFFFFFF, 0x4080000000000000}};
  for (const AirplaneBits& airplane : {kBuiltIn, odd}) {
    const std::string header = Header(airplane);
    const size_t second = header.find('\n') + 1;
    AirplaneBits read{};
    // Leaves out the final newline, since the parser is given the line without it.
    ASSERT_TRUE(Parse(header.substr(second, header.size() - second - 1), read)) << header;
    // Compares bits, as a negative zero that came back as plain zero would pass a comparison of
    // doubles.
    EXPECT_EQ(std::memcmp(&read, &airplane, sizeof read), 0) << header;
    // A file edited on another system may end its lines in CR LF.
    ASSERT_TRUE(Parse(header.substr(second, header.size() - second - 1) + "\r", read));
  }
}

// Anything else is only a comment: never an error, never an airplane.
TEST(RecordingHeader, OtherCommentsNameNoAirplane) {
  const std::string good = Header(kBuiltIn).substr(Header(kBuiltIn).find('\n') + 1);
  // Without its newline, so that text added in the cases below stays on the same line.
  const std::string line = good.substr(0, good.size() - 1);
  const std::string cases[] = {
      "# airplane",
      "# climb out",
      "# recorded by wingsim87 0.1.0",
      line.substr(0, line.rfind(' ')),  // the zoom's value missing
      line + " more",
      "# airplane drag 0x1p-7" + line.substr(line.find(" drag") + 20),
      "#  airplane" + line.substr(10),
      line.substr(0, line.rfind(' ')) + " 0x1p+8x",
      // A hexadecimal value with more digits than a double holds.
      line.substr(0, line.rfind(' ')) + " 0x1.00000000000001p+8",
  };
  for (const std::string& text : cases) {
    AirplaneBits read{};
    EXPECT_FALSE(Parse(text, read)) << text;
  }
}

// The first airplane's value stands before "here" and the second's after it. Equal values are left
// out, and two equal airplanes give length 0 and an empty text.
TEST(RecordingHeader, TheDifferenceNamesEachValueThatDiffers) {
  char text[1024];
  EXPECT_EQ(DescribeAirplaneDifference(kBuiltIn, kBuiltIn, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  AirplaneBits other = kBuiltIn;
  other.values[0] = 0x3F789374BC6A7EFA;  // 0.006
  other.values[6] = 0x4080000000000000;  // 512
  EXPECT_GT(DescribeAirplaneDifference(kBuiltIn, other, text, sizeof text), 0);
  EXPECT_STREQ(text,
               "thrust 0x1.47ae147ae147bp-8 here 0x1.89374bc6a7efap-8, zoom 0x1p+8 here 0x1p+9");
}

// A script names an airplane only in the comments before its first line.
TEST(RecordingHeader, OnlyTheCommentsBeforeTheFirstLineCount) {
  AirplaneBits other = kBuiltIn;
  // The second value is the drag, so this airplane differs from the one in the header by that
  // alone.
  other.values[1] = 0;
  const std::string header = Header(kBuiltIn);
  const struct {
    std::string text;
    bool names_another;
  } cases[] = {
      {header + "0 x\n9 q\n", true},
      {"# my notes\n\n" + header + "0 x\n9 q\n", true},
      {"0 x\n" + header + "9 q\n", false},
      {"0 x\n9 q\n", false},
  };
  for (const auto& c : cases) {
    Error error;
    ASSERT_TRUE(InputScriptParse("rec.txt", c.text.data(), c.text.size(), error)) << error.text;
    // By now the line for frame 0 has been taken: a header before it must still be remembered, and
    // one after it must not count.
    ASSERT_TRUE(InputScriptQueueUpTo(0, error)) << error.text;
    Error message;
    EXPECT_EQ(InputScriptNamesAnotherAirplane(other, message), c.names_another) << c.text;
    if (c.names_another) {
      EXPECT_EQ(std::string(message.text).rfind("rec.txt: recorded with another airplane: ", 0), 0u)
          << message.text;
    }
    // The airplane that was recorded is no other airplane, and a script that names none has
    // nothing to differ from.
    EXPECT_FALSE(InputScriptNamesAnotherAirplane(kBuiltIn, message)) << c.text;
    InputScriptClose();
  }
}

}  // namespace
