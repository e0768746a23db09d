/*
 * Turns the text of a mapping file into a DeviceMapping. Both entry points open a TextLines, from
 * memory or from a path, and hand it to one parser, which splits each line into words, reads the
 * axis and then the settings, and stores the result under its control. The first fault stops the
 * parse with a message in error, and the caller's mapping is written only when the whole text is
 * good.
 */
#include "app/input/controls_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/input/parse_context.h"
#include "app/input/text_lines.h"
#include "numeric/constants.h"
#include "numeric/number_text.h"
#include "numeric/text_chars.h"

namespace {

constexpr int kLargestAxis = 255;
constexpr F64 kLargestRate = F64::FromBits(0x4000000000000000ull);  // 2.0
constexpr F64 kLargestHold = F64::FromBits(0x4024000000000000ull);  // 10.0 a second

// Points into the line's text without copying it, so a word must not be used once the next line is
// read.
struct Word {
  const char* begin;
  const char* end;
  bool Is(const char* text) const { return SameWord(begin, end, text); }
  int Length() const { return static_cast<int>(end - begin); }
};

// The settings one line may give, each at most once.
struct Seen {
  bool invert = false;
  bool dead_zone = false;
  bool expo = false;
  bool rate = false;
  bool hold = false;
};

// State for one file: mapped marks the controls already given, and a control never named keeps the
// default AxisKind::kNone. The words are those of the current line only.
struct Parser : ParseContext {
  bool mapped[kControlCount] = {};
  DeviceMapping mapping;
  std::vector<Word> words;

  void SplitWords(const char* c, const char* end) {
    words.clear();
    while (c != end) {
      if (*c == ' ' || *c == '\t') {
        ++c;
        continue;
      }
      // A '#' also ends a word it touches: 'axis 0#left' gives 'axis' and '0'.
      if (*c == '#') break;
      const char* start = c;
      while (c != end && *c != ' ' && *c != '\t' && *c != '#') ++c;
      words.push_back({start, c});
    }
  }

  bool ReadAxis(const Word& word, AxisSource& source) {
    const int controller_axis = ControllerAxisFromName(word.begin, word.end);
    if (controller_axis >= 0) {
      source = {AxisKind::kController, controller_axis};
      return true;
    }
    int number = 0;
    // At most three characters, so number stays far from overflowing before the range check: 255
    // passes, 256 and 0001 do not. A sign is no digit, so -1 is refused too.
    bool digits = word.Length() >= 1 && word.Length() <= 3;
    for (const char* c = word.begin; digits && c != word.end; ++c) {
      digits = *c >= '0' && *c <= '9';
      number = number * 10 + (*c - '0');
    }
    if (!digits || number > kLargestAxis) {
      return Fail(
          "'%.*s' is no axis: use a joystick axis number from 0 to %d or leftx, lefty, "
          "rightx, righty, lefttrigger, righttrigger",
          word.Length(), word.begin, kLargestAxis);
    }
    source = {AxisKind::kJoystick, number};
    return true;
  }

  // The number after a setting, within [low, high] (or [low, high) when
  // high_open); the message says the range.
  bool ReadSetting(size_t& index, const char* range, F64 low, F64 high, bool high_open,
                   F64& value) {
    const Word& setting = words[index];
    if (index + 1 == words.size())
      return Fail("'%.*s' needs a number %s", setting.Length(), setting.begin, range);
    // Moves the caller's index onto the number, so the loop in ReadSettings goes on with the word
    // after it.
    const Word& number = words[++index];
    uint64_t bits = 0;
    const NumberText read = ReadNumberText(number.begin, number.end, bits);
    const F64 candidate = F64::FromBits(bits);
    // A failed read is refused whatever the bits hold, and value keeps its old content unless the
    // number is in range.
    const bool in_range = read == NumberText::kOk && candidate >= low &&
                          (high_open ? candidate < high : candidate <= high);
    if (!in_range) {
      return Fail("'%.*s' needs a number %s, not '%.*s'", setting.Length(), setting.begin, range,
                  number.Length(), number.begin);
    }
    value = candidate;
    return true;
  }

  bool Once(bool& seen, const Word& word) {
    if (seen) return Fail("'%.*s' given twice", word.Length(), word.begin);
    seen = true;
    return true;
  }

  bool ReadSettings(Control control, ControlMapping& line) {
    Seen seen;
    const bool throttle = control == Control::kThrottle;
    // Words 0 to 2 are the control, 'axis' and the axis. In 'throttle axis lefty invert hold 0.5'
    // the loop sees 'invert' at 3 and 'hold' at 4, and ReadSetting takes 5.
    for (size_t index = 3; index < words.size(); ++index) {
      const Word& word = words[index];
      bool ok = true;
      if (word.Is("invert")) {
        ok = Once(seen.invert, word);
        line.invert = true;
      } else if (word.Is("deadzone")) {
        ok = Once(seen.dead_zone, word) &&
             ReadSetting(index, "from 0 to below 1", kZero, kOne, true, line.dead_zone);
      } else if (word.Is("expo")) {
        ok = Once(seen.expo, word) &&
             ReadSetting(index, "from 0 to 1", kZero, kOne, false, line.expo);
      } else if (word.Is("rate")) {
        // Zero is excluded by the open low end: a rate of 0 would map nothing.
        ok = Once(seen.rate, word) &&
             ReadSetting(index, throttle ? "above 0, at most 1" : "above 0, at most 2",
                         F64::FromBits(1), throttle ? kOne : kLargestRate, false, line.rate);
      } else if (word.Is("hold")) {
        if (!throttle) return Fail("'hold' is for the throttle only");
        // F64::FromBits(1) is the smallest number above zero, so the inclusive low bound still
        // refuses 0, which in a mapping means that the throttle is not held.
        ok = Once(seen.hold, word) && ReadSetting(index, "above 0, at most 10", F64::FromBits(1),
                                                  kLargestHold, false, line.hold);
      } else {
        return Fail("unknown word '%.*s': use invert, deadzone D, expo E, rate R or hold H",
                    word.Length(), word.begin);
      }
      if (!ok) return false;
    }
    // Checked after the loop so that the order of the two words does not matter. HeldThrottle puts
    // 1 in place of the rate, so a rate given with hold would have no effect.
    if (seen.hold && seen.rate) return Fail("'rate' and 'hold' do not go together: give one");
    return true;
  }

  bool ParseLine(const char* c, const char* end) {
    // Counted before blank and comment lines are passed over, so that messages give the line's
    // place in the file.
    ++line_number;
    SplitWords(c, end);
    if (words.empty()) return true;
    Control control;
    if (!ControlFromName(words[0].begin, words[0].end, control)) {
      return Fail("unknown control '%.*s': use aileron, elevator or throttle", words[0].Length(),
                  words[0].begin);
    }
    const int slot = static_cast<int>(control);
    if (mapped[slot]) return Fail("'%s' is mapped twice", ControlName(control));
    if (words.size() < 3 || !words[1].Is("axis"))
      return Fail("expected 'axis' and an axis after '%s'", ControlName(control));
    // Starts from the defaults, so settings left out keep them (rate 1, the others 0 or off), and
    // is stored only once the whole line has parsed.
    ControlMapping line;
    if (!ReadAxis(words[2], line.source) || !ReadSettings(control, line)) return false;
    mapping.control[slot] = line;
    mapped[slot] = true;
    return true;
  }

  bool ParseLines(TextLines& lines) {
    for (;;) {
      const char* begin = nullptr;
      const char* end = nullptr;
      const TextLine got = lines.Next(begin, end, *error);
      if (got == TextLine::kError) return false;
      if (got == TextLine::kEnd) break;
      // Drops the carriage return of a CRLF line, which would otherwise stick to the last word.
      if (end != begin && end[-1] == '\r') --end;
      if (!ParseLine(begin, end)) return false;
    }
    if (mapped[0] || mapped[1] || mapped[2]) return true;
    // The global Fail, as this fault belongs to the whole file and not to a line. Empty or
    // comment-only text ends here.
    return ::Fail(*error, "%s: maps no control (lines such as 'aileron axis 0')", name);
  }
};

bool ParseControlsFile(const char* name, TextLines& lines, DeviceMapping& mapping, Error& error) {
  Parser parser;
  parser.name = name;
  parser.error = &error;
  if (!parser.ParseLines(lines)) return false;
  mapping = parser.mapping;
  return true;
}

}  // namespace

bool ControlsFileParse(const char* name, const char* text, size_t length, DeviceMapping& mapping,
                       Error& error) {
  TextLines lines;
  return lines.OpenText(name, "controls file", text, length, error) &&
         ParseControlsFile(name, lines, mapping, error);
}

bool ControlsFileLoad(const char* path, DeviceMapping& mapping, Error& error) {
  TextLines lines;
  return lines.Open(path, "controls file", error) && ParseControlsFile(path, lines, mapping, error);
}
