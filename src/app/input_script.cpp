/*
 * Parses a whole script into two tables, key lines and control lines, and hands them out as the
 * frames advance. A Parser fills tables of its own, which replace the current ones only when every
 * line was good. After that two independent indexes, next_line and next_control, move forward
 * through the tables. This works because the parser refuses a frame number that goes down, so each
 * reader can stop at the first entry of a later frame.
 */
#include "app/input_script.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/key_queue.h"
#include "app/parse_context.h"
#include "app/text_lines.h"
#include "numeric/number_text.h"
#include "numeric/text_chars.h"

namespace {

struct ScriptLine {
  int32_t frame;
  // An index rather than a pointer, because keys may be reallocated while later lines add to it.
  size_t first_key;  // into keys
  size_t key_count;
};

// Filled once at start-up; the frame loop only reads them.
std::vector<ScriptLine> lines;
std::vector<uint8_t> keys;
size_t next_line = 0;
std::vector<ScriptControl> controls;
size_t next_control = 0;

struct Parser : ParseContext {
  int32_t last_frame = 0;
  std::vector<ScriptLine> lines;
  std::vector<uint8_t> keys;
  std::vector<ScriptControl> controls;

  bool ParseFrame(const char*& c, const char* end, int32_t& frame) {
    if (c == end || *c < '0' || *c > '9')
      return Fail("expected a frame number at the start of the line");
    int64_t value = 0;
    while (c != end && *c >= '0' && *c <= '9') {
      value = value * 10 + (*c - '0');
      // Tested after each digit, so value cannot overflow its 64 bits however long the number is:
      // 2147483648 is refused at its tenth digit.
      if (value > INT32_MAX) return Fail("frame number out of range");
      ++c;
    }
    frame = static_cast<int32_t>(value);
    return true;
  }

  bool ParseKeys(const char* c, const char* end) {
    while (c != end) {
      if (*c != '\\') {
        keys.push_back(static_cast<uint8_t>(*c++));
        continue;
      }
      ++c;
      if (c != end && *c == '\\') {
        keys.push_back('\\');
        ++c;
      } else if (c != end && *c == 'x') {
        // c stands on the 'x' here, so end - c counts it too: in a line ending "\x4" it is 2, and
        // low becomes -1 without reading past the end. "\x41" gives 4 * 16 + 1 = 65.
        const int high = (end - c > 1) ? HexDigitValue(c[1]) : -1;
        const int low = (end - c > 2) ? HexDigitValue(c[2]) : -1;
        if (high < 0 || low < 0) return Fail("bad escape: '\\x' needs two hexadecimal digits");
        keys.push_back(static_cast<uint8_t>(high * 16 + low));
        c += 3;
      } else {
        return Fail("bad escape: use '\\\\' for a backslash or '\\xHH' for a byte");
      }
    }
    return true;
  }

  // "FRAME:CONTROL VALUE", from the ':' on.
  bool ParseControl(const char* c, const char* end, int32_t frame) {
    // Steps over the ':', so the control's name is [name, c) once the loop stops at the space or
    // the end.
    const char* name = ++c;
    while (c != end && *c != ' ') ++c;
    Control control;
    if (!ControlFromName(name, c, control))
      return Fail("expected aileron, elevator or throttle after the ':'");
    if (c == end) return Fail("expected one space and a value after the control");
    ++c;
    uint64_t bits = 0;
    switch (ReadNumberText(c, end, bits)) {
      case NumberText::kOk:
        break;
      case NumberText::kInexact:
        return Fail("the value is not exactly a double; write it as %%a does");
      default:
        return Fail("bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number");
    }
    controls.push_back({frame, control, F64::FromBits(bits)});
    return true;
  }

  bool ParseLine(const char* c, const char* end) {
    // Counted before blank and '#' lines are skipped, so messages give the line's place in the
    // text.
    ++line_number;
    if (end != c && end[-1] == '\r') --end;  // tolerate CRLF files
    if (c == end || *c == '#') return true;
    int32_t frame = 0;
    if (!ParseFrame(c, end, frame)) return false;
    const bool control_line = c != end && *c == ':';
    if (!control_line && (c == end || *c != ' '))
      return Fail("expected one space after the frame number");
    // Key and control lines share last_frame, so both tables come out sorted. Equal frames are
    // allowed: several lines may act on one frame.
    if (frame < last_frame) return Fail("frame number smaller than the line before");
    last_frame = frame;
    if (control_line) return ParseControl(c, end, frame);
    ++c;
    // The line's keys start where the table ends now. A line such as "5 " is kept with a key_count
    // of 0, and so still counts for InputScriptLength and InputScriptHasPending.
    const size_t first = keys.size();
    if (!ParseKeys(c, end)) return false;
    lines.push_back({frame, first, keys.size() - first});
    return true;
  }

  bool ParseText(const char* text, size_t length) {
    return ForEachLine(
        text, length, [this](const char* begin, const char* end) { return ParseLine(begin, end); });
  }
};

}  // namespace

bool InputScriptParse(const char* name, const char* text, size_t length, char* error,
                      size_t error_size) {
  Parser parser;
  parser.name = name;
  parser.error = error;
  parser.error_size = error_size;
  // Returning here leaves the script in use and its positions untouched.
  if (!parser.ParseText(text, length)) return false;
  lines = std::move(parser.lines);
  keys = std::move(parser.keys);
  controls = std::move(parser.controls);
  next_line = 0;
  next_control = 0;
  return true;
}

bool InputScriptLoad(const char* path, char* error, size_t error_size) {
  std::vector<char> text;
  if (!ReadWholeFile(path, "input file", text, error, error_size)) return false;
  return InputScriptParse(path, text.data(), text.size(), error, error_size);
}

void InputScriptClear() {
  lines.clear();
  keys.clear();
  controls.clear();
  next_line = 0;
  next_control = 0;
}

void InputScriptQueueUpTo(int32_t frame) {
  // next_line stays past what was queued, so a repeated call with the same frame adds nothing, and
  // a call that skips frames catches up on the lines between.
  for (; next_line < lines.size() && lines[next_line].frame <= frame; ++next_line) {
    const ScriptLine& line = lines[next_line];
    // Like typing faster than the program reads: keys beyond the queue's
    // room are lost.
    for (size_t k = 0; k < line.key_count; ++k) KeyQueuePush(keys[line.first_key + k]);
  }
}

bool InputScriptQueueNextLine() {
  if (next_line == lines.size()) return false;
  // Takes the other lines of that frame along: with lines at frames 10, 10 and 12, the first call
  // queues both of frame 10.
  InputScriptQueueUpTo(lines[next_line].frame);
  return true;
}

bool InputScriptHasPending() { return next_line < lines.size(); }

int32_t InputScriptLength() {
  // Starting from -1 makes an empty script 0 frames long. With the last key line at frame 40 and
  // the last control at 55, the result is 56.
  int32_t last = -1;
  if (!lines.empty()) last = lines.back().frame;
  if (!controls.empty() && controls.back().frame > last) last = controls.back().frame;
  return last + 1;
}

InputScriptPosition InputScriptTell() { return InputScriptPosition{next_line, next_control}; }

// A position is a pair of indexes into the current tables, so it must come from InputScriptTell on
// the same script.
void InputScriptSeek(const InputScriptPosition& position) {
  next_line = position.next_line;
  next_control = position.next_control;
}

// Gives one control per call; a caller repeats it until false to get all that are due.
bool InputScriptNextControl(int32_t frame, ScriptControl& control) {
  if (next_control == controls.size() || controls[next_control].frame > frame) return false;
  control = controls[next_control++];
  return true;
}
