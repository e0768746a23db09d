// The input-script reader on any bytes: either a clear error naming the
// script and a line that exists, or exactly the keys and control settings
// a plain reading of the same bytes gives, handed out at the right frames,
// and the frame of the end line.
// A control's value is read by the program's number reader; what it accepts
// is checked against strtod (the same bits, and "inexact" only when rounding
// down and up give different doubles).
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/input/control_mapping.h"
#include "app/input/input_script.h"
#include "app/input/key_queue.h"
#include "fuzz_check.h"
#include "numeric/number_text.h"

namespace {

struct Line {
  int64_t frame;
  std::vector<uint8_t> keys;
};

struct ControlLine {
  int64_t frame;
  Control control;
  uint64_t bits;
};

struct Reading {
  bool ok = true;
  int error_line = 0;
  int line_count = 0;
  std::vector<Line> lines;
  std::vector<ControlLine> controls;
  int64_t end_frame = -1;  // the end line's frame
};

double StrtodRounding(const std::string& text, int mode) {
  std::fesetround(mode);
  const double value = std::strtod(text.c_str(), nullptr);
  std::fesetround(FE_TONEAREST);
  return value;
}

uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The value of a control line, through the program's reader; its answer is
// checked where strtod can tell.
bool ReadValue(const std::string& text, uint64_t& bits) {
  const NumberText outcome = ReadNumberText(text.data(), text.data() + text.size(), bits);
  if (outcome != NumberText::kOk && outcome != NumberText::kInexact) return false;
  char* end = nullptr;
  const double nearest = std::strtod(text.c_str(), &end);
  FUZZ_CHECK(end == text.c_str() + text.size(), "\"%s\" accepted, but strtod stops early",
             text.c_str());
  const bool exact = StrtodRounding(text, FE_DOWNWARD) == StrtodRounding(text, FE_UPWARD);
  if (outcome == NumberText::kInexact) {
    FUZZ_CHECK(!exact, "\"%s\" called inexact, but it is a double", text.c_str());
    return false;
  }
  FUZZ_CHECK(bits == Bits(nearest), "\"%s\" read as %016llx, strtod %a", text.c_str(),
             static_cast<unsigned long long>(bits), nearest);
  return true;
}

// "FRAME:CONTROL VALUE" from the ':' on.
bool ReadControl(const std::string& text, size_t colon, int64_t frame, Reading& reading) {
  const size_t space = text.find(' ', colon + 1);
  const std::string name =
      text.substr(colon + 1, space == std::string::npos ? std::string::npos : space - colon - 1);
  static const char* const kNames[] = {"aileron", "elevator", "throttle"};
  static const Control kControls[] = {Control::kAileron, Control::kElevator, Control::kThrottle};
  int found = -1;
  for (int k = 0; k < 3; ++k) {
    if (name == kNames[k]) found = k;
  }
  if (found < 0 || space == std::string::npos) return false;
  uint64_t bits = 0;
  if (!ReadValue(text.substr(space + 1), bits)) return false;
  reading.controls.push_back({frame, kControls[found], bits});
  return true;
}

// No frame has more control lines than the reader keeps.
bool ControlsFitInTheFrame(const Reading& reading) {
  const int64_t frame = reading.controls.back().frame;
  int count = 0;
  for (const ControlLine& line : reading.controls) count += line.frame == frame ? 1 : 0;
  return count <= kMaxControlsPerFrame;
}

int Hex(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line without its line feed: false when it is malformed.
bool ReadLine(std::string text, int64_t& last_frame, Reading& reading) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (text.empty() || text[0] == '#') return true;
  size_t i = 0;
  int64_t frame = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    frame = frame * 10 + (text[i] - '0');
    if (frame > INT32_MAX) return false;
  }
  const bool control_line = i > 0 && i < text.size() && text[i] == ':';
  if (i == 0 || (!control_line && (i == text.size() || text[i] != ' '))) return false;
  if (frame < last_frame || reading.end_frame >= 0) return false;
  last_frame = frame;
  if (control_line && text.compare(i, std::string::npos, ":end") == 0) {
    reading.end_frame = frame;
    return true;
  }
  if (control_line) return ReadControl(text, i, frame, reading) && ControlsFitInTheFrame(reading);
  Line line{frame, {}};
  for (++i; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c != '\\') {
      line.keys.push_back(c);
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      line.keys.push_back('\\');
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && Hex(text[i + 2]) >= 0 &&
               Hex(text[i + 3]) >= 0) {
      line.keys.push_back(static_cast<uint8_t>(Hex(text[i + 2]) * 16 + Hex(text[i + 3])));
      i += 3;
    } else {
      return false;
    }
  }
  reading.lines.push_back(line);
  return true;
}

Reading ReadPlainly(const uint8_t* data, size_t size) {
  Reading reading;
  const std::string text(reinterpret_cast<const char*>(data), size);
  int64_t last_frame = 0;
  // A byte-order mark before the first line is not part of it.
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++reading.line_count;
    if (!ReadLine(text.substr(start, end - start), last_frame, reading)) {
      reading.ok = false;
      reading.error_line = reading.line_count;
      return reading;
    }
    start = end + 1;
  }
  return reading;
}

std::vector<uint8_t> DrainQueue() {
  std::vector<uint8_t> keys;
  while (!KeyQueueEmpty()) keys.push_back(KeyQueuePop());
  return keys;
}

// Queues the keys up to frame, reading on after each message as the run
// does.
void QueueUpTo(int32_t frame) {
  for (Error message; !InputScriptQueueUpTo(frame, message); message = Error()) {
  }
}

// The next control due, reading on after each message.
bool NextControl(int32_t frame, ScriptControl& control) {
  for (;;) {
    Error message;
    if (InputScriptNextControl(frame, control, message)) return true;
    if (!HasMessage(message)) return false;
  }
}

// Queues frame by frame as the frame loop does and compares with the lines:
// each frame gets the keys of its lines, cut at the queue's capacity.
void CheckKeyStream(const Reading& reading) {
  size_t next = 0;
  while (next < reading.lines.size()) {
    const int64_t frame = reading.lines[next].frame;
    if (frame > 0) {
      QueueUpTo(static_cast<int32_t>(frame - 1));
      FUZZ_CHECK(KeyQueueEmpty(), "keys of frame %lld queued early", static_cast<long long>(frame));
    }
    std::vector<uint8_t> expected;
    for (; next < reading.lines.size() && reading.lines[next].frame == frame; ++next) {
      const std::vector<uint8_t>& keys = reading.lines[next].keys;
      expected.insert(expected.end(), keys.begin(), keys.end());
    }
    if (expected.size() > kKeyQueueCapacity) expected.resize(kKeyQueueCapacity);
    QueueUpTo(static_cast<int32_t>(frame));
    FUZZ_CHECK(DrainQueue() == expected, "keys of frame %lld differ",
               static_cast<long long>(frame));
  }
}

// Controls come out one at a time, in file order, once their frame is due.
void CheckControls(const Reading& reading) {
  ScriptControl control;
  for (const ControlLine& expected : reading.controls) {
    const auto frame = static_cast<int32_t>(expected.frame);
    FUZZ_CHECK(frame == 0 || !NextControl(frame - 1, control),
               "a control of frame %d handed out early", frame);
    FUZZ_CHECK(NextControl(frame, control), "no control at frame %d", frame);
    FUZZ_CHECK(control.frame == frame && control.control == expected.control &&
                   control.value.ToBits() == expected.bits,
               "the control at frame %d differs", frame);
  }
  FUZZ_CHECK(!NextControl(INT32_MAX, control), "controls left after the last");
  FUZZ_CHECK(!InputScriptHasPending(), "lines left after the last frame");
  FUZZ_CHECK(InputScriptEndFrame() == reading.end_frame, "the end line's frame differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputScriptClose();
  KeyQueueClear();
  const Reading expected = ReadPlainly(data, size);
  Error error;
  const bool ok = InputScriptParse("keys.txt", reinterpret_cast<const char*>(data), size, error);
  FUZZ_CHECK(ok == expected.ok, "parse %s, expected %s (error \"%s\")", ok ? "ok" : "failed",
             expected.ok ? "ok" : "a failure", error.text);
  if (!ok) {
    const std::string prefix = "keys.txt:" + std::to_string(expected.error_line) + ": ";
    const std::string message = error.text;
    FUZZ_CHECK(message.rfind(prefix, 0) == 0 && message.size() > prefix.size(),
               "error \"%s\" should start with \"%s\" and say what is wrong", error.text,
               prefix.c_str());
    return 0;
  }
  CheckKeyStream(expected);
  CheckControls(expected);
  InputScriptClose();
  return 0;
}
