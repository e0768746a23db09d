/*
 * Runs the command-line parser on argument lists built in memory and checks the outcome, the
 * options filled in and the exact error text. A helper turns a list of strings into an argc and
 * argv as main would get them and returns the three results together. The options keep pointers to
 * the arguments instead of copies, so the helper keeps those strings alive after it returns.
 */
#include "app/shared/options.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// The error is a copy, but the file names in options point into the strings that Parse stores.
struct Parsed {
  ParseOutcome outcome;
  Options options;
  std::string error;
};

Parsed Parse(const std::vector<std::string>& arguments) {
  // The options point into argv: keep every argument alive.
  static std::deque<std::string> storage;
  std::vector<char*> argv;
  // A deque does not move its elements when it grows at the end, so pointers taken earlier stay
  // good. In a vector they would not: a short string's characters lie inside the string object and
  // would move with it.
  storage.push_back("wingsim");
  argv.push_back(storage.back().data());
  for (const std::string& argument : arguments) {
    storage.push_back(argument);
    argv.push_back(storage.back().data());
  }
  // As in main, argv ends with a null pointer that argc does not count, hence the size less one
  // below.
  argv.push_back(nullptr);
  Parsed parsed;
  Error error;
  parsed.outcome =
      ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), parsed.options, error);
  parsed.error = error.text;
  return parsed;
}

TEST(OptionParser, BadCommandLinesNameTheOption) {
  // Option names must match in full, so "--frame" is not taken for "--frames". Numbers must be
  // plain digits from end to end: a sign, a trailing space or an exponent is refused, and
  // 2147483648 is one more than an int32_t holds. The options that conflict with --replay are
  // found in either order, and the message names --replay first.
  const struct {
    std::vector<std::string> argv;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--frame", "3"}, "unknown option '--frame'"},
      {{"--frames"}, "option '--frames' needs a value"},
      {{"--trace"}, "option '--trace' needs a value"},
      {{"--frames", "-3"}, "option '--frames' needs a whole number from 1 to 2147483647, not '-3'"},
      {{"--frames", "abc"},
       "option '--frames' needs a whole number from 1 to 2147483647, not 'abc'"},
      {{"--frames=0"}, "option '--frames' needs a whole number from 1 to 2147483647, not '0'"},
      {{"--frames="}, "option '--frames' needs a whole number from 1 to 2147483647, not ''"},
      {{"--frames", "2147483648"},
       "option '--frames' needs a whole number from 1 to 2147483647, not '2147483648'"},
      {{"--frames", "12 "},
       "option '--frames' needs a whole number from 1 to 2147483647, not '12 '"},
      {{"--fps", "1e9"}, "option '--fps' needs a whole number from 0 to 1000, not '1e9'"},
      {{"--fps", "1001"}, "option '--fps' needs a whole number from 0 to 1000, not '1001'"},
      {{"--fps", "+5"}, "option '--fps' needs a whole number from 0 to 1000, not '+5'"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--input="}, "option '--input' needs a file name, not an empty text"},
      // A replay's keys come from its file alone, in the window.
      {{"--replay", "a", "--headless"}, "option '--replay' cannot be used with '--headless'"},
      {{"--input", "a", "--replay", "b"}, "option '--replay' cannot be used with '--input'"},
      {{"--replay=a", "--record", "b"}, "option '--replay' cannot be used with '--record'"},
      {{"--replay=a", "--autopilot", "b"}, "option '--replay' cannot be used with '--autopilot'"},
      // Its zoom keys are in its file already.
      {{"--auto-zoom", "--replay=a"}, "option '--replay' cannot be used with '--auto-zoom'"},
      {{"--status="}, "option '--status' needs a file name, not an empty text"},
      {{"--no-status=1"}, "option '--no-status' takes no value"},
      {{"--autopilot-cpu", "one"}, "option '--autopilot-cpu' needs 'own' or 'any', not 'one'"},
      {{"--autopilot-cpu="}, "option '--autopilot-cpu' needs 'own' or 'any', not ''"},
  };
  // The first argument labels a failure, so each case needs at least one.
  for (const auto& c : cases) {
    const Parsed parsed = Parse(c.argv);
    EXPECT_EQ(parsed.outcome, ParseOutcome::kError) << c.argv[0];
    EXPECT_EQ(parsed.error, c.error) << c.argv[0];
  }
}

// Mixes both ways of giving a value in one line, which also shows that a separate value is used up
// and not taken for the airplane file: that stays null.
TEST(OptionParser, ValuesComeSeparateOrAfterAnEqualsSign) {
  const Parsed parsed =
      Parse({"--headless", "--frames", "40", "--fps=0", "--input=in.txt", "--record", "rec.txt",
             "--trace=t.json", "--screenshot", "s.png", "--capture=dir"});
  ASSERT_EQ(parsed.outcome, ParseOutcome::kRun) << parsed.error;
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.frames, 40);
  // 0 is within the range of --fps and differs from the default of 30, so this shows that the
  // value was really stored.
  EXPECT_EQ(parsed.options.fps, 0);
  EXPECT_STREQ(parsed.options.input_file, "in.txt");
  EXPECT_STREQ(parsed.options.record_file, "rec.txt");
  EXPECT_STREQ(parsed.options.trace_file, "t.json");
  EXPECT_STREQ(parsed.options.screenshot_file, "s.png");
  EXPECT_STREQ(parsed.options.capture_dir, "dir");
  EXPECT_EQ(parsed.options.airplane_file, nullptr);
}

TEST(OptionParser, ControllerOptions) {
  // Listing the controllers is just a flag to the parser: the outcome is still kRun, and acting on
  // the flag is left to the caller.
  const Parsed listed = Parse({"--list-controllers", "--controls=map.txt"});
  ASSERT_EQ(listed.outcome, ParseOutcome::kRun) << listed.error;
  EXPECT_TRUE(listed.options.list_controllers);
  EXPECT_STREQ(listed.options.controls_file, "map.txt");
  EXPECT_FALSE(listed.options.controllers);  // a mapping file alone does not set the flag
  const Parsed headless = Parse({"--headless", "--controllers"});
  ASSERT_EQ(headless.outcome, ParseOutcome::kRun) << headless.error;
  EXPECT_TRUE(headless.options.controllers);
  EXPECT_FALSE(headless.options.list_controllers);
  EXPECT_EQ(Parse({"--controls"}).error, "option '--controls' needs a value");
  EXPECT_EQ(Parse({"--controllers=1"}).error, "option '--controllers' takes no value");
}

TEST(OptionParser, StatusAndAutoZoomOptions) {
  // The two status options do not exclude each other here: the parser records both and leaves it
  // to the caller which one counts.
  const Parsed parsed = Parse({"--status", "status.txt", "--no-status", "--auto-zoom"});
  ASSERT_EQ(parsed.outcome, ParseOutcome::kRun) << parsed.error;
  EXPECT_STREQ(parsed.options.status_file, "status.txt");
  EXPECT_TRUE(parsed.options.no_status);
  EXPECT_TRUE(parsed.options.auto_zoom);
  const Parsed plain = Parse({});
  EXPECT_EQ(plain.options.status_file, nullptr);
  EXPECT_FALSE(plain.options.no_status);
  EXPECT_FALSE(plain.options.auto_zoom);
}

TEST(OptionParser, DefaultsWithoutOptions) {
  const Parsed parsed = Parse({});
  ASSERT_EQ(parsed.outcome, ParseOutcome::kRun);
  EXPECT_FALSE(parsed.options.headless);
  // --frames accepts values from 1, so 0 can only mean that the option was not given.
  EXPECT_EQ(parsed.options.frames, 0);
  EXPECT_EQ(parsed.options.fps, 30);
  EXPECT_EQ(parsed.options.airplane_file, nullptr);
}

TEST(OptionParser, TheFirstOtherArgumentIsTheAirplaneFile) {
  // Further plain arguments are ignored without an error. "--" ends the options, so what follows
  // is a file name even if it starts with dashes, and a lone "-" is a plain argument too. In the
  // last case "plane.txt" is the value of --trace, which leaves "real.txt" as the airplane.
  const struct {
    std::vector<std::string> argv;
    const char* airplane;
  } cases[] = {
      {{"plane.txt"}, "plane.txt"},
      {{"plane.txt", "other.txt"}, "plane.txt"},
      {{"--headless", "plane.txt", "--frames", "3"}, "plane.txt"},
      {{"--", "--headless"}, "--headless"},
      {{"-"}, "-"},
      {{"--trace", "plane.txt", "real.txt"}, "real.txt"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Parse(c.argv);
    ASSERT_EQ(parsed.outcome, ParseOutcome::kRun) << parsed.error;
    EXPECT_STREQ(parsed.options.airplane_file, c.airplane) << c.argv[0];
  }
  // After "--" the text must not also set the option it looks like.
  EXPECT_FALSE(Parse({"--", "--headless"}).options.headless);
}

TEST(OptionParser, HelpAndVersionStopParsing) {
  // Parsing stops at the help option, so the unknown option behind it is not reported. Options
  // before it, as in the next line, do not get in the way.
  EXPECT_EQ(Parse({"--help", "--bogus"}).outcome, ParseOutcome::kHelp);
  EXPECT_EQ(Parse({"--headless", "--version"}).outcome, ParseOutcome::kVersion);
  EXPECT_EQ(Parse({"-h", "--bogus"}).outcome, ParseOutcome::kHelp);
  EXPECT_EQ(Parse({"--headless", "-V"}).outcome, ParseOutcome::kVersion);
  // The short forms take no value, and case matters: -V asks for the version but -v is unknown.
  EXPECT_EQ(Parse({"-h=1"}).outcome, ParseOutcome::kError);
  EXPECT_EQ(Parse({"-v"}).error, "unknown option '-v'");
}

}  // namespace
