#include "app/lessons/lesson_run.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/input/input_script.h"
#include "app/lessons/flight_figures.h"
#include "app/lessons/lesson_catalogue.h"
#include "app/lessons/lesson_judge.h"
#include "app/lessons/lesson_script.h"
#include "app/shared/run_state.h"
#include "app/shared/standard_streams_console.h"

namespace {

struct LessonRun {
  bool active = false;
  bool owns_script = false;
  bool headless = false;
  int fps = 30;
  int number = 0;  // of a built-in lesson, else 0
  int32_t handover = 0;
  bool skipping = false;
  bool stop_requested = false;  // q typed during the instructor's flight
  bool started = false;         // the student's part began
  bool told = false;            // the verdict was written
  Lesson lesson;
  FlightFigures figures;
  LessonJudge judge;
  // The status text as last formed, and what it was formed from: it is
  // formed again only when one of these changed (the time every tenth of a
  // second), not every frame.
  struct StatusText {
    bool formed = false;
    int phase = 0, step = 0, tenths = 0;
    bool just_handed_over = false;
    const char* failure = nullptr;
    int length = 0;
    char text[256] = {};
  } status;
};

LessonRun lesson_run;

// A line of the lesson's on standard output, on a line of its own after a
// question that left its line open.
[[gnu::format(printf, 1, 2)]] void WriteLine(const char* format, ...) {
  if (ConsoleOutputMidLine()) std::putchar('\n');
  ConsoleOutputLineEnded();
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fflush(stdout);
}

// "M:SS.s" of a count of frames.
void FormatTime(int32_t frames, int fps, char* out, size_t size) {
  const int64_t tenths = (int64_t{frames} * 10 + fps / 2) / fps;
  std::snprintf(out, size, "%d:%02d.%d", static_cast<int>(tenths / 600),
                static_cast<int>(tenths / 10 % 60), static_cast<int>(tenths % 10));
}

double HostDouble(F64 value) {
  const uint64_t bits = value.ToBits();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// ", height 10.1 m, speed 12.0 m/s": the lesson's figures, or time, height
// and speed.
std::string Figures() {
  static const Figure kDefault[] = {Figure::kHeight, Figure::kSpeed};
  const Figure* figures = lesson_run.lesson.report_count > 0 ? lesson_run.lesson.report : kDefault;
  const int count = lesson_run.lesson.report_count > 0 ? lesson_run.lesson.report_count : 2;
  std::string text;
  for (int k = 0; k < count; ++k) {
    char part[96];
    const char* unit = FigureUnit(figures[k]);
    const F64 value = lesson_run.figures.Get(figures[k]);
    // A figure not known yet (a touchdown before the first) is NaN.
    if (value != value) {
      std::snprintf(part, sizeof part, ", %s none", FigureName(figures[k]));
    } else {
      std::snprintf(part, sizeof part, ", %s %.1f%s%s", FigureName(figures[k]), HostDouble(value),
                    *unit ? " " : "", unit);
    }
    text += part;
  }
  return text;
}

// False when a passed lesson could not be recorded, with the reason.
bool WriteVerdict(Error& error) {
  lesson_run.told = true;
  char time[32];
  FormatTime(lesson_run.figures.frames(), lesson_run.fps, time, sizeof time);
  const char* name = lesson_run.lesson.name.c_str();
  if (lesson_run.judge.verdict() == LessonVerdict::kPassed) {
    WriteLine("lesson %s: passed (%s%s)\n", name, time, Figures().c_str());
    if (!lesson_run.headless && lesson_run.number > 0)
      return RecordLessonPassed(lesson_run.number, error);
  } else {
    WriteLine("lesson %s: failed: %s (%s%s)\n", name, lesson_run.judge.text(), time,
              Figures().c_str());
  }
  return true;
}

int LessonNumberOf(const char* which) {
  int number = 0;
  for (const char* c = which; *c != 0; ++c) {
    if (*c < '0' || *c > '9') return 0;
    number = number * 10 + (*c - '0');
    if (number > kMaxLessons) return 0;
  }
  return number;
}

}  // namespace

bool LessonRunOpen(const Options& options, Error& error) {
  lesson_run.~LessonRun();
  new (&lesson_run) LessonRun();
  if (options.lesson == nullptr) return true;
  if (!LessonLoad(options.lesson, lesson_run.lesson, error)) return false;
  lesson_run.active = true;
  lesson_run.headless = options.headless;
  lesson_run.fps = options.fps > 0 ? options.fps : 30;
  lesson_run.number = LessonNumberOf(options.lesson);
  if (!lesson_run.lesson.after_file.empty()) {
    std::string text;
    if (!BuildLessonScript(lesson_run.lesson.after_file.c_str(), lesson_run.lesson.until_frame,
                           options.input_file, text, lesson_run.handover, error) ||
        !InputScriptParse(options.input_file != nullptr ? options.input_file
                                                        : lesson_run.lesson.after_file.c_str(),
                          text.data(), text.size(), error))
      return false;
    lesson_run.owns_script = true;
  }
  WriteLine("lesson %s: %s: %s\n", lesson_run.lesson.name.c_str(), lesson_run.lesson.title.c_str(),
            lesson_run.lesson.goal.c_str());
  return true;
}

bool LessonOwnsScript() { return lesson_run.owns_script; }
bool LessonActive() { return lesson_run.active; }

bool LessonInstructorFlies(int32_t frame) {
  return lesson_run.active && frame < lesson_run.handover;
}

bool LessonTakesLiveKey(uint8_t key) {
  // A key typed now is read by the next frame (the first on the intro).
  const int32_t read_at = run.loop_started ? run.frame + 1 : 0;
  if (!lesson_run.active || read_at >= lesson_run.handover) return false;
  if (key == kSkipKey) lesson_run.skipping = true;
  // Quitting ends the run from outside the flight, as closing the window
  // does: the recording then ends with an end line, which a replay of the
  // lesson keeps, where it drops the keys of the instructor's flight.
  if (key == 'q') lesson_run.stop_requested = true;
  return true;
}

bool LessonSkipping() { return lesson_run.skipping; }

bool LessonStopRequested() { return lesson_run.stop_requested; }

bool LessonAfterFrame(int32_t frame, int key, Error& error) {
  if (!lesson_run.active || frame < lesson_run.handover || lesson_run.told) return true;
  if (!lesson_run.started) {
    lesson_run.started = true;
    lesson_run.skipping = false;
    lesson_run.figures.Start(lesson_run.fps, LessonFigures(lesson_run.lesson));
    lesson_run.judge.Start(lesson_run.lesson, lesson_run.fps);
    if (lesson_run.handover > 0) {
      WriteLine("lesson %s: you have the controls\n", lesson_run.lesson.name.c_str());
    }
  }
  lesson_run.figures.Update();
  if (key == 'i') {
    lesson_run.judge.FailNow("the flight was reset");
  } else {
    lesson_run.judge.Judge(lesson_run.figures);
  }
  return lesson_run.judge.verdict() == LessonVerdict::kFlying || WriteVerdict(error);
}

bool LessonRunClose(Error& error) {
  if (!lesson_run.active || lesson_run.told) return true;
  if (!lesson_run.started) {
    lesson_run.figures.Start(lesson_run.fps, LessonFigures(lesson_run.lesson));
    lesson_run.judge.Start(lesson_run.lesson, lesson_run.fps);
  }
  lesson_run.judge.FailNow("the flight ended before the lesson was done");
  return WriteVerdict(error);
}

void LessonRunReset() {
  lesson_run.~LessonRun();
  new (&lesson_run) LessonRun();
}

namespace {

// What the lesson's status text says: waiting for the start, the
// instructor flying, passed, failed, or a step in progress.
enum StatusPhase { kWaiting, kInstructorFlies, kPassed, kFailed, kInProgress };

StatusPhase PhaseOf(const LessonRun& r) {
  if (!r.started) return r.handover == 0 ? kWaiting : kInstructorFlies;
  if (r.judge.verdict() == LessonVerdict::kPassed) return kPassed;
  if (r.judge.verdict() == LessonVerdict::kFailed) return kFailed;
  return kInProgress;
}

int FormStatusText(const LessonRun& r, StatusPhase phase, bool just_handed_over, char* out,
                   size_t size) {
  char time[32];
  FormatTime(r.figures.frames(), r.fps, time, sizeof time);
  const char* name = r.lesson.name.c_str();
  switch (phase) {
    case kWaiting:
      // A lesson that starts on the runway waits only for the intro's key.
      return std::snprintf(out, size, "Lesson %s: %s - press any key to start", name,
                           r.lesson.title.c_str());
    case kInstructorFlies:
      return std::snprintf(out, size, "Lesson %s: the instructor flies - Enter: skip to your turn",
                           name);
    case kPassed:
      return std::snprintf(out, size, "Lesson %s: PASSED at %s", name, time);
    case kFailed:
      return std::snprintf(out, size, "Lesson %s: FAILED: %s at %s", name, r.judge.text(), time);
    case kInProgress:
      break;
  }
  return std::snprintf(out, size, "Lesson %s: %s%s - step %d/%d - %s", name,
                       just_handed_over ? "you have the controls! " : "", r.lesson.title.c_str(),
                       r.judge.steps_reached() + 1, r.judge.step_count(), time);
}

}  // namespace

int LessonStatusText(char* out, size_t size) {
  if (!lesson_run.active || size == 0) return 0;
  LessonRun& r = lesson_run;
  const StatusPhase phase = PhaseOf(r);
  const int tenths = static_cast<int>((int64_t{r.figures.frames()} * 10 + r.fps / 2) / r.fps);
  // The handover is announced for the student's first seconds.
  const bool just_handed_over = r.handover > 0 && r.figures.frames() < 3 * r.fps;
  const int step = r.judge.steps_reached();
  LessonRun::StatusText& cached = r.status;
  if (!cached.formed || cached.phase != phase || cached.tenths != tenths ||
      cached.just_handed_over != just_handed_over || cached.step != step ||
      cached.failure != r.judge.text()) {
    const int length = FormStatusText(r, phase, just_handed_over, cached.text, sizeof cached.text);
    cached.length = length < 0 ? 0 : std::min(length, static_cast<int>(sizeof cached.text) - 1);
    cached.formed = true;
    cached.phase = phase;
    cached.step = step;
    cached.tenths = tenths;
    cached.just_handed_over = just_handed_over;
    cached.failure = r.judge.text();
  }
  const int length = std::min(cached.length, static_cast<int>(size) - 1);
  std::memcpy(out, cached.text, static_cast<size_t>(length));
  out[length] = '\0';
  return length;
}

const FrameOutput kLessonOutput = {nullptr, LessonAfterFrame, nullptr};
