/*
 * Checks the text form of control mappings in both directions. The Parse helpers run a text
 * through ControlsFileParse and give back either "ok" or the error message, so a test compares one
 * string for both outcomes. Accepted texts are then checked through the DeviceMapping they fill,
 * which is indexed by control: aileron 0, elevator 1, throttle 2. FormatMapping is tested by
 * parsing a line and writing it out again, and the built-in controller throttle is compared with
 * the line that describes it.
 */
#include "app/input/controls_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

// The name pad.map is only a label here: the text comes from memory, and the name shows up at the
// front of the expected messages.
std::string Parse(const std::string& text, DeviceMapping& mapping) {
  Error error;
  if (ControlsFileParse("pad.map", text.data(), text.size(), mapping, error)) return "ok";
  return error.text;
}

// For cases where only the outcome counts; the mapping is thrown away.
std::string Parse(const std::string& text) {
  DeviceMapping mapping;
  return Parse(text, mapping);
}

TEST(ControlsFile, MalformedLinesAreReportedWithFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "pad.map: maps no control (lines such as 'aileron axis 0')"},
      {"# only a comment\n\n", "pad.map: maps no control (lines such as 'aileron axis 0')"},
      {"rudder axis 3\n", "pad.map:1: unknown control 'rudder': use aileron, elevator or throttle"},
      {"Aileron axis 0\n",
       "pad.map:1: unknown control 'Aileron': use aileron, elevator or throttle"},
      {"aileron\n", "pad.map:1: expected 'axis' and an axis after 'aileron'"},
      {"aileron 0\n", "pad.map:1: expected 'axis' and an axis after 'aileron'"},
      {"aileron axis\n", "pad.map:1: expected 'axis' and an axis after 'aileron'"},
      {"\naileron axis 256\n",
       "pad.map:2: '256' is no axis: use a joystick axis number from 0 to 255 or leftx, lefty, "
       "rightx, righty, lefttrigger, righttrigger"},
      {"aileron axis -1\n",
       "pad.map:1: '-1' is no axis: use a joystick axis number from 0 to 255 or leftx, lefty, "
       "rightx, righty, lefttrigger, righttrigger"},
      {"aileron axis 0\nelevator axis 1\naileron axis 2\n", "pad.map:3: 'aileron' is mapped twice"},
      {"aileron axis 0 reverse\n",
       "pad.map:1: unknown word 'reverse': use invert, deadzone D, expo E, rate R or hold H"},
      {"aileron axis 0 invert invert\n", "pad.map:1: 'invert' given twice"},
      {"aileron axis 0 expo 0.1 expo 0.2\n", "pad.map:1: 'expo' given twice"},
      {"aileron axis 0 deadzone\n", "pad.map:1: 'deadzone' needs a number from 0 to below 1"},
      {"aileron axis 0 deadzone 1\n",
       "pad.map:1: 'deadzone' needs a number from 0 to below 1, not '1'"},
      {"aileron axis 0 deadzone -0.1\n",
       "pad.map:1: 'deadzone' needs a number from 0 to below 1, not '-0.1'"},
      {"aileron axis 0 expo 1.5\n", "pad.map:1: 'expo' needs a number from 0 to 1, not '1.5'"},
      {"aileron axis 0 expo 0,3\n", "pad.map:1: 'expo' needs a number from 0 to 1, not '0,3'"},
      {"aileron axis 0 rate 0\n", "pad.map:1: 'rate' needs a number above 0, at most 2, not '0'"},
      {"aileron axis 0 rate 2.5\n",
       "pad.map:1: 'rate' needs a number above 0, at most 2, not '2.5'"},
      {"throttle axis 2 rate 1.5\n",
       "pad.map:1: 'rate' needs a number above 0, at most 1, not '1.5'"},
      {"aileron axis leftx hold 0.5\n", "pad.map:1: 'hold' is for the throttle only"},
      {"throttle axis lefty hold\n", "pad.map:1: 'hold' needs a number above 0, at most 10"},
      {"throttle axis lefty hold 0\n",
       "pad.map:1: 'hold' needs a number above 0, at most 10, not '0'"},
      {"throttle axis lefty hold 10.5\n",
       "pad.map:1: 'hold' needs a number above 0, at most 10, not '10.5'"},
      {"throttle axis lefty hold 1e309\n",
       "pad.map:1: 'hold' needs a number above 0, at most 10, not '1e309'"},
      {"throttle axis lefty hold 0.5 hold 1\n", "pad.map:1: 'hold' given twice"},
      {"throttle axis lefty hold 0.5 rate 0.5\n",
       "pad.map:1: 'rate' and 'hold' do not go together: give one"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.error) << c.text;
}

TEST(ControlsFile, SettingsCommentsAndUnmappedControls) {
  DeviceMapping mapping;
  // One text covers CRLF line ends, runs of blanks, a tab between words, a comment after the
  // settings and a hexadecimal float: 0x1p-2 is 0.25.
  ASSERT_EQ(Parse("# my transmitter\r\n"
                  "aileron  axis 3\tinvert deadzone 0.05 expo 0x1p-2   # soft centre\r\n"
                  "throttle axis righttrigger rate 1\n",
                  mapping),
            "ok");
  const ControlMapping& aileron = mapping.control[0];
  EXPECT_EQ(aileron.source.kind, AxisKind::kJoystick);
  EXPECT_EQ(aileron.source.index, 3);
  EXPECT_TRUE(aileron.invert);
  EXPECT_EQ(D(aileron.dead_zone), 0.05);
  EXPECT_EQ(D(aileron.expo), 0.25);
  // No rate was given, so this is the default.
  EXPECT_EQ(D(aileron.rate), 1.0);
  // A control the file leaves out is no error: it stays without a source as long as another one is
  // mapped.
  EXPECT_EQ(mapping.control[1].source.kind, AxisKind::kNone);  // elevator not named
  EXPECT_EQ(mapping.control[2].source.kind, AxisKind::kController);
  EXPECT_EQ(mapping.control[2].source.index, 5);
  EXPECT_FALSE(mapping.control[2].invert);
}

TEST(ControlsFile, AByteOrderMarkIsSkippedAtTheStartOnly) {
  DeviceMapping mapping;
  // The literal is split after the mark because the 'a' of aileron is a hexadecimal digit and
  // would be taken into the \xBF escape.
  ASSERT_EQ(Parse("\xEF\xBB\xBF"
                  "aileron axis 3\n",
                  mapping),
            "ok");
  EXPECT_EQ(mapping.control[0].source.index, 3);
  // On a later line the mark is ordinary text: it becomes part of the first word, which then
  // matches no control.
  EXPECT_EQ(Parse("elevator axis 1\n\xEF\xBB\xBF"
                  "aileron axis 3\n"),
            "pad.map:2: unknown control '\xEF\xBB\xBF"
            "aileron': use aileron, elevator or throttle");
}

TEST(ControlsFile, AFormattedMappingReadsBackTheSame) {
  // Each text has to be in the form FormatMapping writes, with its order of settings and its
  // shortest numbers, or the comparison fails though the mapping is right. Settings left at their
  // defaults are not written: the last case has a source and nothing else.
  const struct {
    Control control;
    const char* text;
  } cases[] = {
      {Control::kElevator, "elevator axis righty invert deadzone 0.1 expo 0.35 rate 1.25\n"},
      {Control::kThrottle, "throttle axis lefty invert deadzone 0.1 hold 0.5\n"},
      {Control::kThrottle, "throttle axis righttrigger\n"},
  };
  for (const auto& c : cases) {
    DeviceMapping mapping;
    ASSERT_EQ(Parse(c.text, mapping), "ok");
    char line[160];
    FormatMapping(c.control, mapping.control[static_cast<int>(c.control)], line, sizeof line);
    // FormatMapping writes no line feed, so one is added before comparing.
    EXPECT_EQ(std::string(line) + "\n", c.text);
  }
}

// The default game controller's throttle, written out, is a mapping line.
TEST(ControlsFile, TheGamepadsHeldThrottleIsAMappingLine) {
  DeviceMapping mapping;
  ASSERT_EQ(Parse("throttle axis lefty invert deadzone 0.1 hold 0.5\n", mapping), "ok");
  const ControlMapping& made = DefaultControllerMapping().control[2];
  const ControlMapping& read = mapping.control[2];
  EXPECT_EQ(read.source.index, made.source.index);
  EXPECT_EQ(read.invert, made.invert);
  // Bits, because 0.1 has no exact double: the parser has to round the text to the same value as
  // the built-in mapping holds.
  EXPECT_EQ(read.dead_zone.ToBits(), made.dead_zone.ToBits());
  EXPECT_EQ(read.hold.ToBits(), made.hold.ToBits());
}

}  // namespace
