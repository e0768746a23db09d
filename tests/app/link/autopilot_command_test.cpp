/*
 * Gives single command lines to the autopilot's parser and compares the outcome as one string.
 * Parse turns a success into the moves, keys and quit flag, and a failure into its message, so
 * both tables are plain pairs of texts.
 */
#include "app/link/autopilot_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The command as one text: the moves as "NAME=BITS", the keys, "quit"; or
// the error.
std::string Parse(const std::string& line, int line_number = 7) {
  AutopilotCommand command;
  Error error;
  if (!ParseAutopilotCommand(line.data(), line.data() + line.size(), line_number, command, error))
    return error.text;
  std::string text;
  for (int k = 0; k < command.move_count; ++k) {
    char move[64];
    // The bits are printed, not the number, so that a negative zero shows: -0x0p+0 gives
    // 8000000000000000, though it compares equal to 0.
    std::snprintf(move, sizeof move, "%s=%016llx ", ControlName(command.moves[k].control),
                  static_cast<unsigned long long>(command.moves[k].value.ToBits()));
    text += move;
  }
  // The brackets are written even without keys, so an empty line gives "[]" and a space among the
  // keys can be seen.
  text += '[';
  text.append(command.keys, command.keys + command.key_count);
  text += ']';
  if (command.quit) text += " quit";
  return text;
}

// Keys from several key commands gather in one list: 4, then \x36 (the character 6) and an escaped
// backslash give three keys. A carriage return at the end counts as blank.
TEST(AutopilotCommandTest, WellFormedLines) {
  const struct {
    const char* line;
    const char* parsed;
  } cases[] = {
      {"", "[]"},
      {"   ", "[]"},
      {"\r", "[]"},
      {"aileron 0x1.8p-1", "aileron=3fe8000000000000 []"},
      {"elevator -0.25  throttle 1\r", "elevator=bfd0000000000000 throttle=3ff0000000000000 []"},
      // Moves stay in the order of the line; the last of a control wins.
      {"throttle 0 throttle -0x0p+0", "throttle=0000000000000000 throttle=8000000000000000 []"},
      {"key 4 key \\x36\\\\ quit", "[46\\] quit"},
      {"key \\x41\\x20", "[A ]"},
      {"quit", "[] quit"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.line), c.parsed) << c.line;
}

// A value that a double cannot hold is refused rather than rounded: 0x1.00000000000001p+0 needs 56
// bits after the point where a double has 52. Too large a number has its own message, apart from
// bad spelling, and names must match in case.
TEST(AutopilotCommandTest, MalformedLinesNameTheLine) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"jump",
       "autopilot:7: unknown command 'jump': expected aileron, elevator, throttle, key or quit"},
      {"Aileron 1",
       "autopilot:7: unknown command 'Aileron': expected aileron, elevator, throttle, key or quit"},
      {"aileron", "autopilot:7: expected a value after 'aileron'"},
      {"throttle 1,5",
       "autopilot:7: bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number"},
      {"throttle 1e999", "autopilot:7: number too large for a double"},
      {"throttle -0x1p+1024", "autopilot:7: number too large for a double"},
      {"throttle inf",
       "autopilot:7: bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number"},
      {"aileron 0x1.00000000000001p+0",
       "autopilot:7: the value is not exactly a double; write it as %a does"},
      {"key", "autopilot:7: expected keys after 'key'"},
      {"key \\q", "autopilot:7: bad escape: use '\\\\' for a backslash or '\\xHH' for a byte"},
      {"key \\x4", "autopilot:7: bad escape: '\\x' needs two hexadecimal digits"},
      {"quit key q", "autopilot:7: nothing may follow 'quit'"},
      {"key 0123456789012345678901234567890123456789012345678901234567890123456789",
       "autopilot:7: more than 64 keys in one line"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.line), c.error) << c.line;
}

}  // namespace
