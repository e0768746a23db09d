#include "app/recorder.h"

#include <cstdio>

#include "app/output_file.h"
#include "numeric/hexfloat.h"

namespace {

OutputFile out;
// The line being gathered: the keys of one frame.
char line[4096];
int line_length = 0;
int32_t line_frame = -1;

void WriteLine() {
  if (line_frame < 0) return;
  line[line_length++] = '\n';
  OutputFileWrite(out, line, line_length);
  line_length = 0;
  line_frame = -1;
}

void StartLine(int32_t frame) {
  line_length = std::snprintf(line, sizeof line, "%d ", frame);
  line_frame = frame;
}

}  // namespace

int FormatScriptKey(uint8_t key, char* out_text) {
  if (key == '\\') {
    out_text[0] = out_text[1] = '\\';
    out_text[2] = '\0';
    return 2;
  }
  // The blank is escaped too, so no line ends in invisible characters.
  if (key >= 33 && key <= 126) {
    out_text[0] = static_cast<char>(key);
    out_text[1] = '\0';
    return 1;
  }
  return std::snprintf(out_text, 5, "\\x%02x", key);
}

bool RecorderOpen(const char* path) {
  line_frame = -1;
  line_length = 0;
  return OutputFileOpen(out, path);
}

bool RecorderIsOpen() { return OutputFileIsOpen(out); }

void RecorderKey(int32_t frame, uint8_t key) {
  if (!OutputFileIsOpen(out)) return;
  constexpr int kRoomForKeyAndEnd = 6;
  if (frame != line_frame || line_length + kRoomForKeyAndEnd > static_cast<int>(sizeof line)) {
    WriteLine();
    StartLine(frame);
  }
  line_length += FormatScriptKey(key, line + line_length);
}

void RecorderControl(int32_t frame, const char* control, uint64_t bits) {
  if (!OutputFileIsOpen(out)) return;
  // The frame's keys were all read before its controls moved: their line
  // comes first.
  WriteLine();
  char text[96];
  int length = std::snprintf(text, sizeof text, "%d:%s ", frame, control);
  length += FormatHexDouble(bits, text + length);
  text[length++] = '\n';
  OutputFileWrite(out, text, length);
}

bool RecorderClose() {
  WriteLine();
  return OutputFileClose(out);
}
