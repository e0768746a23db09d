// The autopilot's command lines on any bytes: either a clear error naming
// the line, or a command that, written out again in the protocol's own
// form (values in exact hexadecimal, every key as \xHH), reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/link/autopilot_command.h"
#include "fuzz_check.h"
#include "numeric/hexfloat.h"

namespace {

// The expected error prefix below spells this number out as 7, so the two must change together.
constexpr int kLine = 7;

// Each word ends in a space to keep it apart from the next. A command with no moves, keys or quit
// becomes an empty line, which must then parse as well.
std::string WrittenOut(const AutopilotCommand& command) {
  std::string line;
  for (int k = 0; k < command.move_count; ++k) {
    char value[64];
    FormatHexDouble(command.moves[k].value.ToBits(), value);
    line += std::string(ControlName(command.moves[k].control)) + " " + value + " ";
  }
  if (command.key_count > 0) {
    line += "key ";
    for (int k = 0; k < command.key_count; ++k) {
      char escaped[8];
      // Escaping every key keeps one such as a space, written \x20, from being read as a gap
      // between words.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", command.keys[k]);
      line += escaped;
    }
    line += " ";
  }
  if (command.quit) line += "quit";
  return line;
}

// The counts are compared first because they bound the loop and the memcmp below. Values are
// compared by their bits, so 0 and -0 differ while a NaN equals itself.
bool Same(const AutopilotCommand& a, const AutopilotCommand& b) {
  if (a.move_count != b.move_count || a.key_count != b.key_count || a.quit != b.quit) return false;
  for (int k = 0; k < a.move_count; ++k) {
    if (a.moves[k].control != b.moves[k].control ||
        a.moves[k].value.ToBits() != b.moves[k].value.ToBits())
      return false;
  }
  return std::memcmp(a.keys, b.keys, static_cast<size_t>(a.key_count)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  AutopilotCommand command;
  Error error;
  if (!ParseAutopilotCommand(begin, begin + size, kLine, command, error)) {
    const std::string message = error.text;
    // The prefix is 13 characters long, so a longer message has some text after it.
    FUZZ_CHECK(message.rfind("autopilot:7: ", 0) == 0 && message.size() > 13,
               "error \"%s\" should name the line and say what is wrong", error.text);
    return 0;
  }
  const std::string again = WrittenOut(command);
  AutopilotCommand reread;
  // Only the rewritten form is compared with the command, not the raw input, since one value can
  // be spelled in several ways.
  FUZZ_CHECK(ParseAutopilotCommand(again.data(), again.data() + again.size(), kLine, reread, error),
             "\"%s\" written out does not read back: %s", again.c_str(), error.text);
  FUZZ_CHECK(Same(command, reread), "\"%s\" reads back as another command", again.c_str());
  return 0;
}
