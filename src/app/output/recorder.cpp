#include "app/output/recorder.h"

#include <cstdio>

#include "app/output/output_file.h"
#include "numeric/hexfloat.h"

namespace {

OutputFile out;
// The line being gathered: the keys of one frame.
char line[4096];
int line_length = 0;
int32_t line_frame = -1;
// The frame's finished lines, written out when the frame is complete: a run
// that ends in the middle of a frame leaves none of it, as in the trace.
char frame_text[16384];
int frame_length = 0;
int32_t frame_text_frame = -1;  // the frame that read them

void WriteFrameText() {
  OutputFileWrite(out, frame_text, frame_length);
  frame_length = 0;
}

void KeepText(const char* text, int length) {
  // A frame with more moves than the room holds is written out early.
  if (frame_length + length > static_cast<int>(sizeof frame_text)) WriteFrameText();
  for (int k = 0; k < length; ++k) frame_text[frame_length++] = text[k];
}

void EndLine() {
  if (line_frame < 0) return;
  line[line_length++] = '\n';
  KeepText(line, line_length);
  line_length = 0;
  line_frame = -1;
}

void StartLine(int32_t frame) {
  line_length = std::snprintf(line, sizeof line, "%d ", frame);
  line_frame = frame;
  frame_text_frame = frame;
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

bool RecorderOpen(const char* path, Error& error) {
  line_frame = -1;
  line_length = 0;
  frame_length = 0;
  frame_text_frame = -1;
  return OutputFileOpen(out, path, error);
}

void RecorderWriteHeader(const char* program, const AirplaneBits& airplane) {
  if (!OutputFileIsOpen(out)) return;
  char text[512];
  const int length = FormatRecordingHeader(program, airplane, text, sizeof text);
  OutputFileWrite(out, text, length);
}

bool RecorderIsOpen() { return OutputFileIsOpen(out); }

void RecorderKey(int32_t frame, uint8_t key) {
  if (!OutputFileIsOpen(out)) return;
  constexpr int kRoomForKeyAndEnd = 6;
  if (frame != line_frame || line_length + kRoomForKeyAndEnd > static_cast<int>(sizeof line)) {
    EndLine();
    StartLine(frame);
  }
  line_length += FormatScriptKey(key, line + line_length);
}

void RecorderControl(int32_t frame, const char* control, uint64_t bits) {
  if (!OutputFileIsOpen(out)) return;
  // The frame's keys were all read before its controls moved: their line
  // comes first.
  EndLine();
  char text[96];
  int length = std::snprintf(text, sizeof text, "%d:%s ", frame, control);
  length += FormatHexDouble(bits, text + length);
  text[length++] = '\n';
  KeepText(text, length);
  frame_text_frame = frame;
}

void RecorderEndFrame() {
  if (!OutputFileIsOpen(out)) return;
  EndLine();
  WriteFrameText();
}

void RecorderFlush() { OutputFileFlush(out); }

bool RecorderClose(Error& error, int32_t end_frame) {
  if (!OutputFileIsOpen(out)) return true;
  if (end_frame >= 0 && frame_text_frame > end_frame) {
    // What a frame after the last one flown read is dropped with it.
    line_frame = -1;
    line_length = 0;
    frame_length = 0;
  }
  RecorderEndFrame();
  if (end_frame >= 0) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d:end\n", end_frame);
    OutputFileWrite(out, text, length);
  }
  return OutputFileClose(out, error);
}
