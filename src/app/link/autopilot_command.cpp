/*
 * Parses one command line by moving a single cursor over its words. Parse takes a word, ParseWord
 * chooses by it, and ParseValue or ParseKeys takes the argument from the same cursor, so 'aileron
 * 0.5 quit' is two commands. The first error stops the line, and what was parsed before it stays
 * in the command.
 */
#include "app/link/autopilot_command.h"

#include "app/input/parse_context.h"
#include "app/input/script_keys.h"
#include "numeric/text_chars.h"

namespace {

struct CommandParser : ParseContext {
  const char* c = nullptr;
  const char* end = nullptr;
  AutopilotCommand* command = nullptr;

  // The next word, or an empty range at the end of the line.
  void NextWord(const char*& word, const char*& word_end) {
    while (c != end && *c == ' ') ++c;
    word = c;
    while (c != end && *c != ' ') ++c;
    word_end = c;
  }

  bool ParseValue(Control control) {
    const char *word, *word_end;
    NextWord(word, word_end);
    if (word == word_end) return Fail("expected a value after '%s'", ControlName(control));
    F64 value;
    if (!ReadValue(word, word_end, value)) return false;
    // The value is read before the count is checked, so a malformed ninth value is reported as
    // malformed, not as one too many.
    if (command->move_count == AutopilotCommand::kMaxMoves)
      return Fail("more than %d moves in one line", AutopilotCommand::kMaxMoves);
    command->moves[command->move_count++] = {control, value};
    return true;
  }

  bool ParseKeys() {
    const char *word, *word_end;
    NextWord(word, word_end);
    if (word == word_end) return Fail("expected keys after 'key'");
    // The callback returns nothing to the decoder, so keys past the limit are dropped and room
    // remembers it. With 60 keys stored, six more fill the array to 64 and the line fails.
    bool room = true;
    const char* bad = DecodeScriptKeys(word, word_end, [this, &room](uint8_t key) {
      if (command->key_count == AutopilotCommand::kMaxKeys) {
        room = false;
      } else {
        command->keys[command->key_count++] = key;
      }
    });
    if (bad != nullptr) return Fail("%s", bad);
    return room || Fail("more than %d keys in one line", AutopilotCommand::kMaxKeys);
  }

  bool ParseWord(const char* word, const char* word_end) {
    Control control;
    if (ControlFromName(word, word_end, control)) return ParseValue(control);
    if (SameWord(word, word_end, "key")) return ParseKeys();
    if (SameWord(word, word_end, "quit")) {
      command->quit = true;
      return true;
    }
    return Fail("unknown command '%.*s': expected aileron, elevator, throttle, key or quit",
                static_cast<int>(word_end - word), word);
  }

  bool Parse() {
    for (;;) {
      const char *word, *word_end;
      NextWord(word, word_end);
      if (word == word_end) return true;
      // Checked before the word is used, so even a second 'quit' fails, while trailing spaces are
      // accepted.
      if (command->quit) return Fail("nothing may follow 'quit'");
      if (!ParseWord(word, word_end)) return false;
    }
  }
};

}  // namespace

bool ParseAutopilotCommand(const char* begin, const char* end, int line_number,
                           AutopilotCommand& command, Error& error) {
  // Cleared first, so no move or key of an earlier line is repeated.
  command = AutopilotCommand{};
  if (end != begin && end[-1] == '\r') --end;
  CommandParser parser;
  parser.name = "autopilot";
  parser.error = &error;
  parser.line_number = line_number;
  parser.c = begin;
  parser.end = end;
  parser.command = &command;
  return parser.Parse();
}
