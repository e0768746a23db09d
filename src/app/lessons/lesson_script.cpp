/*
 * Merges an instructor's recording and an optional student's script into one input script that
 * changes hands at a handover frame. ReadFrameLines has a whole file checked, then reads it again
 * as lines tagged with their frames. BuildLessonScript works out the handover and picks lines from
 * both lists by frame, keeping their text.
 */
#include "app/lessons/lesson_script.h"

#include <cstdio>
#include <vector>

#include "app/input/input_script.h"
#include "app/input/text_lines.h"

namespace {

struct FrameLine {
  int32_t frame;
  bool end;  // "FRAME:end"
  std::string text;
};

// The meaningful lines of a script that was checked whole already.
bool ReadFrameLines(const char* path, std::vector<FrameLine>& out, Error& error) {
  if (!InputScriptOpen(path, error)) return false;
  // The file is read twice, first for the check and then for its lines, and a pipe could not give
  // its content again.
  if (InputScriptLength() < 0) {
    Fail(error, "%s: a lesson's script must be a file, not a pipe", path);
    return false;
  }
  InputScriptClose();
  TextLines lines;
  if (!lines.Open(path, "input file", error)) return false;
  for (;;) {
    const char *begin = nullptr, *end = nullptr;
    const TextLine got = lines.Next(begin, end, error);
    if (got == TextLine::kError) return false;
    if (got == TextLine::kEnd) return true;
    if (end != begin && end[-1] == '\r') --end;
    if (begin == end || *begin == '#') continue;
    FrameLine line{0, false, std::string(begin, end)};
    const char* c = begin;
    for (; c != end && *c >= '0' && *c <= '9'; ++c) line.frame = line.frame * 10 + (*c - '0');
    // The rest after the digits must be exactly ':end': '120:end' gives frame 120 and end true.
    line.end = line.text.compare(static_cast<size_t>(c - begin), std::string::npos, ":end") == 0;
    out.push_back(std::move(line));
  }
}

}  // namespace

bool BuildLessonScript(const char* instructor_file, int32_t until, const char* student_file,
                       std::string& text, int32_t& handover, Error& error) {
  std::vector<FrameLine> instructor, student;
  if (!ReadFrameLines(instructor_file, instructor, error)) return false;
  if (instructor.empty() || !instructor.back().end) {
    Fail(error,
         "%s: the instructor's flight must end with a line 'FRAME:end', the frame "
         "after which the student takes over",
         instructor_file);
    return false;
  }
  const int32_t last = instructor.back().frame;
  if (until > last) {
    Fail(error, "%s: the instructor's flight ends at frame %d, before %d", instructor_file, last,
         until);
    return false;
  }
  // With the end line at 300, until -1 gives handover 301 and until 200 gives 201.
  handover = (until >= 0 ? until : last) + 1;
  // Left in, the end line would pass the filter below when handover is last + 1 and end the run
  // before the student flies.
  instructor.pop_back();
  if (student_file != nullptr && !ReadFrameLines(student_file, student, error)) return false;
  // A student's script that ends during the instructor's flight ends it
  // there.
  int32_t cut = INT32_MAX;
  for (const FrameLine& line : student) {
    if (line.end && line.frame < handover) cut = line.frame;
  }
  text.clear();
  for (const FrameLine& line : instructor) {
    if (line.frame < handover && line.frame <= cut) text += line.text + "\n";
  }
  for (const FrameLine& line : student) {
    // With handover 301 and a student's '120:end', cut is 120: the instructor's lines stop there
    // and only that end line follows.
    const bool kept = cut == INT32_MAX ? line.frame >= handover : line.end && line.frame == cut;
    if (kept) text += line.text + "\n";
  }
  return true;
}
