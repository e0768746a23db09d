#include "app/input/input_script.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "app/input/key_queue.h"
#include "app/input/parse_context.h"
#include "app/input/script_keys.h"
#include "app/input/text_lines.h"
#include "app/shared/host_port.h"

namespace {

enum class LineKind { kKeys, kControl, kEnd };

struct ScriptLine {
  LineKind kind = LineKind::kKeys;
  int32_t frame = 0;
  int line_number = 0;
  size_t key_count = 0;     // kKeys: the keys are in ScriptReader::keys
  ScriptControl control{};  // kControl
};

// Reads a script a line at a time and checks each line, also against the
// lines before it (frames never decrease, nothing after the end line).
class ScriptReader : ParseContext {
 public:
  TextLines lines;
  std::unique_ptr<uint8_t[]> keys{new uint8_t[kMaxTextLineLength]};  // the last key line's
  // A recording's header, in the comments before its first line.
  bool names_airplane = false;
  AirplaneBits airplane{};

  // Back to the first line, with the checks of the lines before forgotten;
  // false when the file cannot be read again.
  bool Restart() {
    started_ = false;
    last_frame_ = 0;
    ended_ = false;
    controls_frame_ = -1;
    controls_in_frame_ = 0;
    return lines.Rewind();
  }

  // The next line that is neither empty nor a comment: kLine with it in
  // line, kEnd, or kError with the message in error.
  TextLine Next(ScriptLine& line, Error& error) {
    this->error = &error;
    name = lines.Name();
    for (;;) {
      const char* begin = nullptr;
      const char* end = nullptr;
      const TextLine got = lines.Next(begin, end, error);
      if (got != TextLine::kLine) return got;
      line_number = lines.LineNumber();
      bool meaningful = false;
      if (!ParseLine(begin, end, line, meaningful)) return TextLine::kError;
      if (meaningful) return TextLine::kLine;
    }
  }

 private:
  bool started_ = false;  // a line other than a comment was read
  int32_t last_frame_ = 0;
  bool ended_ = false;
  int32_t controls_frame_ = -1;
  int controls_in_frame_ = 0;

  bool ParseFrame(const char*& c, const char* end, int32_t& frame) {
    if (c == end || *c < '0' || *c > '9')
      return Fail("expected a frame number at the start of the line");
    int64_t value = 0;
    while (c != end && *c >= '0' && *c <= '9') {
      value = value * 10 + (*c - '0');
      if (value > INT32_MAX) return Fail("frame number out of range");
      ++c;
    }
    frame = static_cast<int32_t>(value);
    return true;
  }

  bool ParseKeys(const char* c, const char* end, size_t& count) {
    count = 0;
    const char* bad =
        DecodeScriptKeys(c, end, [this, &count](uint8_t key) { keys[count++] = key; });
    return bad == nullptr || Fail("%s", bad);
  }

  bool CountControl(int32_t frame) {
    if (frame != controls_frame_) controls_in_frame_ = 0;
    controls_frame_ = frame;
    if (++controls_in_frame_ <= kMaxControlsPerFrame) return true;
    return Fail("more than %d control lines for one frame", kMaxControlsPerFrame);
  }

  // "FRAME:CONTROL VALUE" or "FRAME:end", from the ':' on.
  bool ParseAfterColon(const char* c, const char* end, ScriptLine& line) {
    const char* name = ++c;
    while (c != end && *c != ' ') ++c;
    if (c - name == 3 && std::memcmp(name, "end", 3) == 0) {
      if (c != end) return Fail("expected nothing after 'end'");
      line.kind = LineKind::kEnd;
      return true;
    }
    Control control;
    if (!ControlFromName(name, c, control))
      return Fail("expected aileron, elevator, throttle or end after the ':'");
    if (c == end) return Fail("expected one space and a value after the control");
    ++c;
    F64 value;
    if (!ReadValue(c, end, value)) return false;
    line.kind = LineKind::kControl;
    line.control = {line.frame, control, value};
    return CountControl(line.frame);
  }

  bool ParseLine(const char* c, const char* end, ScriptLine& line, bool& meaningful) {
    if (end != c && end[-1] == '\r') --end;  // tolerate CRLF files
    if (c != end && *c == '#' && !started_ && ParseAirplaneLine(c, end, airplane))
      names_airplane = true;
    if (c == end || *c == '#') return true;
    meaningful = true;
    started_ = true;
    line.line_number = lines.LineNumber();
    if (!ParseFrame(c, end, line.frame)) return false;
    const bool colon_line = c != end && *c == ':';
    if (!colon_line && (c == end || *c != ' '))
      return Fail("expected one space after the frame number");
    if (line.frame < last_frame_) return Fail("frame number smaller than the line before");
    if (ended_) return Fail("nothing may follow the end line");
    last_frame_ = line.frame;
    if (colon_line) {
      if (!ParseAfterColon(c, end, line)) return false;
      ended_ = line.kind == LineKind::kEnd;
      return true;
    }
    line.kind = LineKind::kKeys;
    return ParseKeys(c + 1, end, line.key_count);
  }
};

// Reads the whole script once, to find its faults before the run.
// length: the last line's frame + 1.
bool CheckWhole(ScriptReader& reader, bool& intro_key, int32_t& length, Error& error) {
  ScriptLine line;
  intro_key = false;
  length = 0;
  for (;;) {
    const TextLine got = reader.Next(line, error);
    if (got != TextLine::kLine) return got == TextLine::kEnd;
    if (line.kind == LineKind::kKeys && line.frame == 0 && line.key_count > 0) intro_key = true;
    // A line at the last frame a script can name gives the largest length.
    length = line.frame < INT32_MAX ? line.frame + 1 : INT32_MAX;
  }
}

// The script being run, read one line ahead of the frames.
struct RunningScript {
  std::unique_ptr<ScriptReader> reader;
  bool intro_key = true;
  int32_t length = -1;
  ScriptLine next;
  bool has_next = false;
  bool all_read = false;
  bool failed = false;
  Error fault;              // why, once failed
  bool fault_told = false;  // handed out by a reading call
  // A reading call stopped after a line whose keys were lost, to hand out
  // its message: the next one reads on before anything else.
  bool paused = false;
  bool interrupted = false;  // a stop signal cut a read short
  int32_t end_frame = -1;
  // The control lines read but not yet handed out, oldest first.
  ScriptControl controls[kMaxControlsPerFrame];
  int control_head = 0;
  int control_count = 0;
};

RunningScript script;

// Nothing taken yet.
void StartOver() {
  script.has_next = false;
  script.all_read = false;
  script.failed = false;
  script.fault_told = false;
  script.paused = false;
  script.interrupted = false;
  script.end_frame = -1;
  script.control_head = script.control_count = 0;
}

void Install(std::unique_ptr<ScriptReader> reader, bool intro_key, int32_t length) {
  script.reader = std::move(reader);
  script.intro_key = intro_key;
  script.length = length;
  StartOver();
}

// Reads the line after the last one taken, unless it is read already.  A
// fault is kept until a reading call hands it out.
void ReadAhead() {
  if (script.has_next || script.all_read || script.failed || script.interrupted || !script.reader)
    return;
  Error error;
  switch (script.reader->Next(script.next, error)) {
    case TextLine::kLine:
      script.has_next = true;
      break;
    case TextLine::kEnd:
      script.all_read = true;
      break;
    case TextLine::kError:
      // A stop signal that cut a wait on a pipe short ends the run by
      // itself: the script is no worse for it, but is read no more (the
      // next read would wait again).
      if (System().stop_signal() != 0) {
        script.interrupted = true;
        break;
      }
      script.fault = error;
      script.failed = true;
      break;
  }
}

bool (*key_filter)(uint8_t) = nullptr;

// False, saying so, when the queue could not take every key.
bool QueueKeys(const ScriptLine& line, Error& error) {
  size_t typed = 0;
  for (; typed < line.key_count; ++typed) {
    const uint8_t key = script.reader->keys[typed];
    if (key_filter != nullptr && !key_filter(key)) continue;
    if (!KeyQueuePush(key)) break;
  }
  if (typed == line.key_count) return true;
  return Fail(error, "%s:%d: the keyboard queue holds %d keys: %zu of the line's %zu keys are lost",
              script.reader->lines.Name(), line.line_number, kKeyQueueCapacity,
              line.key_count - typed, line.key_count);
}

// False with the fault found reading, the first time it is asked.
bool FaultTold(Error& error) {
  if (!script.failed || script.fault_told) return true;
  script.fault_told = true;
  error = script.fault;
  return false;
}

bool KeepControl(const ScriptControl& control) {
  if (script.control_count == kMaxControlsPerFrame) return false;
  script.controls[(script.control_head + script.control_count) % kMaxControlsPerFrame] = control;
  ++script.control_count;
  return true;
}

}  // namespace

bool InputScriptParse(const char* name, const char* text, size_t length, Error& error) {
  auto reader = std::make_unique<ScriptReader>();
  if (!reader->lines.OpenText(name, "input file", text, length, error)) return false;
  bool intro_key = false;
  int32_t frames = 0;
  if (!CheckWhole(*reader, intro_key, frames, error) || !reader->Restart()) return false;
  Install(std::move(reader), intro_key, frames);
  return true;
}

bool InputScriptOpen(const char* path, Error& error) {
  auto reader = std::make_unique<ScriptReader>();
  if (!reader->lines.Open(path, "input file", error)) return false;
  bool intro_key = true;
  int32_t length = -1;
  // A pipe cannot be read twice: it is checked as the run reads it.
  if (reader->Restart()) {
    if (!CheckWhole(*reader, intro_key, length, error)) return false;
    if (!reader->Restart()) {
      Fail(error, "%s: cannot read input file again", path);
      return false;
    }
  }
  Install(std::move(reader), intro_key, length);
  return true;
}

void InputScriptClose() { Install(nullptr, true, -1); }

bool InputScriptIsOpen() { return script.reader != nullptr; }

const char* InputScriptName() { return script.reader ? script.reader->lines.Name() : ""; }

bool InputScriptHasIntroKey() { return script.intro_key; }

void InputScriptSetKeyFilter(bool (*keep)(uint8_t)) { key_filter = keep; }

bool InputScriptQueueUpTo(int32_t frame, Error& error) {
  script.paused = false;
  for (;;) {
    ReadAhead();
    if (!FaultTold(error)) return false;
    if (!script.has_next || script.next.frame > frame) return true;
    const ScriptLine& line = script.next;
    if (line.kind == LineKind::kControl) {
      if (!KeepControl(line.control)) return true;  // taken once some are applied
    } else if (line.kind == LineKind::kEnd) {
      script.end_frame = line.frame;
    } else if (!QueueKeys(line, error)) {
      script.has_next = false;
      script.paused = true;
      return false;
    }
    script.has_next = false;
  }
}

bool InputScriptHasPending() {
  ReadAhead();
  return script.has_next;
}

bool InputScriptNextControl(int32_t frame, ScriptControl& control, Error& error) {
  if ((script.control_count == 0 || script.paused) && !InputScriptQueueUpTo(frame, error))
    return false;
  if (script.control_count == 0 || script.controls[script.control_head].frame > frame) return false;
  control = script.controls[script.control_head];
  script.control_head = (script.control_head + 1) % kMaxControlsPerFrame;
  --script.control_count;
  return true;
}

int32_t InputScriptEndFrame() { return script.end_frame; }

bool InputScriptUsedUp() {
  return script.reader != nullptr && !InputScriptHasPending() && !script.failed &&
         script.control_count == 0 && script.end_frame < 0;
}

bool InputScriptFailed() { return script.failed; }

bool InputScriptNamesAnotherAirplane(const AirplaneBits& here, Error& message) {
  if (!script.reader || !script.reader->names_airplane) return false;
  char difference[1024];
  if (DescribeAirplaneDifference(script.reader->airplane, here, difference, sizeof difference) == 0)
    return false;
  Fail(message, "%s: recorded with another airplane: %s", script.reader->lines.Name(), difference);
  return true;
}

int32_t InputScriptLength() { return script.length; }

bool InputScriptRewind() {
  if (!script.reader || !script.reader->Restart()) return false;
  StartOver();
  return true;
}
