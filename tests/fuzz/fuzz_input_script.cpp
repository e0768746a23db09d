// The input-script reader on any bytes: either a clear error naming the
// script and a line that exists, or exactly the keys a plain reading of the
// same bytes gives, queued at the right frames.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/input_script.h"
#include "platform/key_queue.h"

namespace {

struct Line {
  int64_t frame;
  std::vector<uint8_t> keys;
};

struct Reading {
  bool ok = true;
  int error_line = 0;
  int line_count = 0;
  std::vector<Line> lines;
};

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
  if (i == 0 || i == text.size() || text[i] != ' ' || frame < last_frame) return false;
  last_frame = frame;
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
  size_t start = 0;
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

// Queues frame by frame as the frame loop does and compares with the lines:
// each frame gets the keys of its lines, cut at the queue's capacity.
void CheckKeyStream(const Reading& reading) {
  size_t next = 0;
  while (next < reading.lines.size()) {
    const int64_t frame = reading.lines[next].frame;
    if (frame > 0) {
      InputScriptQueueUpTo(static_cast<int32_t>(frame - 1));
      FUZZ_CHECK(KeyQueueEmpty(), "keys of frame %lld queued early", static_cast<long long>(frame));
    }
    std::vector<uint8_t> expected;
    for (; next < reading.lines.size() && reading.lines[next].frame == frame; ++next) {
      const std::vector<uint8_t>& keys = reading.lines[next].keys;
      expected.insert(expected.end(), keys.begin(), keys.end());
    }
    if (expected.size() > kKeyQueueCapacity) expected.resize(kKeyQueueCapacity);
    InputScriptQueueUpTo(static_cast<int32_t>(frame));
    FUZZ_CHECK(DrainQueue() == expected, "keys of frame %lld differ",
               static_cast<long long>(frame));
  }
  FUZZ_CHECK(!InputScriptHasPending(), "lines left after the last frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputScriptClear();
  KeyQueueClear();
  const Reading expected = ReadPlainly(data, size);
  char error[512] = "";
  const bool ok =
      InputScriptParse("keys.txt", reinterpret_cast<const char*>(data), size, error, sizeof error);
  FUZZ_CHECK(ok == expected.ok, "parse %s, expected %s (error \"%s\")", ok ? "ok" : "failed",
             expected.ok ? "ok" : "a failure", error);
  if (!ok) {
    const std::string prefix = "keys.txt:" + std::to_string(expected.error_line) + ": ";
    const std::string message = error;
    FUZZ_CHECK(message.rfind(prefix, 0) == 0 && message.size() > prefix.size(),
               "error \"%s\" should start with \"%s\" and say what is wrong", error,
               prefix.c_str());
    return 0;
  }
  CheckKeyStream(expected);
  InputScriptClear();
  return 0;
}
