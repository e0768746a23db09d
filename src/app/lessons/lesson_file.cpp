/*
 * Turns a lesson's text into a Lesson and tests its rules against a flight's figures.
 * LessonFileLoad and LessonParse differ only in where the text comes from; both end in
 * ParseLessonLines, which runs a LessonParser over the lines. The parser picks a reader by each
 * line's first word, stops at the first error, and checks after the last line that the required
 * settings were given. It fills a local Lesson that is moved to the caller only on success, so a
 * failed load leaves the caller's lesson as it was.
 */
#include "app/lessons/lesson_file.h"

#include <cstdio>
#include <cstring>

#include "app/input/parse_context.h"
#include "app/input/text_lines.h"
#include "numeric/constants.h"
#include "numeric/text_chars.h"

namespace {

constexpr F64 kLongestHold = F64::FromBits(0x40ac200000000000ull);  // 3600 s

// A stretch of the current line, not ended by a zero: messages must print it with "%.*s" and
// Length(). It points into the line's text, so what is to be kept has to be copied. An empty word
// means the line has ended.
struct Word {
  const char* begin;
  const char* end;
  bool Is(const char* text) const { return SameWord(begin, end, text); }
  int Length() const { return static_cast<int>(end - begin); }
};

struct LessonParser : ParseContext {
  Lesson* lesson = nullptr;
  std::string dir;
  bool started = false;

  static const char* SkipSpaces(const char* c, const char* end) {
    while (c != end && (*c == ' ' || *c == '\t')) ++c;
    return c;
  }

  // Moves c past the word, so repeated calls walk along the line. Only spaces and tabs part words,
  // which is why "height > 10" needs its spaces: "height>10" would be one word.
  static Word NextWord(const char*& c, const char* end) {
    c = SkipSpaces(c, end);
    const char* start = c;
    while (c != end && *c != ' ' && *c != '\t') ++c;
    return {start, c};
  }

  static const char* TrimEnd(const char* begin, const char* end) {
    while (end != begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return end;
  }

  bool ReadText(const char* c, const char* end, const char* what, std::string& text) {
    c = SkipSpaces(c, end);
    end = TrimEnd(c, end);
    // Empty text is refused first, and this lets the next line take a non-empty string as proof of
    // an earlier line with the same keyword.
    if (c == end) return Fail("expected the %s after '%s'", what, what);
    if (!text.empty()) return Fail("a second '%s' line", what);
    text.assign(c, end);
    return true;
  }

  bool ReadStart(const char* c, const char* end) {
    if (started) return Fail("a second 'start' line");
    // Kept as a flag because 'start runway' leaves no other trace in the lesson: after_file stays
    // empty, as it was before.
    started = true;
    const Word kind = NextWord(c, end);
    if (kind.Is("runway")) {
      if (SkipSpaces(c, end) != end) return Fail("expected nothing after 'start runway'");
      return true;
    }
    if (!kind.Is("after")) return Fail("expected 'start runway' or 'start after FILE'");
    // The recording's name is a single word, so it cannot contain spaces.
    const Word file = NextWord(c, end);
    if (file.Length() == 0) return Fail("expected the instructor's recording after 'start after'");
    lesson->after_file.assign(file.begin, file.end);
    if (!ReadUntil(c, end)) return false;
    // A relative recording is looked for beside the lesson, not in the working folder: with dir
    // "lessons", "demo.txt" becomes "lessons/demo.txt". An absolute path is kept.
    if (lesson->after_file[0] != '/' && !dir.empty())
      lesson->after_file = dir + "/" + lesson->after_file;
    return true;
  }

  // [until FRAME]
  bool ReadUntil(const char* c, const char* end) {
    const Word until = NextWord(c, end);
    // Without 'until' the frame stays -1, which stands for the recording's end line.
    if (until.Length() == 0) return true;
    if (!until.Is("until")) return Fail("expected 'until FRAME' or nothing after the recording");
    const Word frame = NextWord(c, end);
    int64_t value = 0;
    // Nine digits give at most 999999999, which fits the int32_t that the value is narrowed to
    // below. A sign is no digit, so a negative frame is refused and cannot be confused with -1.
    bool digits = frame.Length() > 0 && frame.Length() <= 9;
    for (const char* d = frame.begin; digits && d != frame.end; ++d) {
      digits = *d >= '0' && *d <= '9';
      value = value * 10 + (*d - '0');
    }
    if (!digits) return Fail("expected a frame number after 'until'");
    if (NextWord(c, end).Length() != 0) return Fail("expected nothing after the frame number");
    lesson->until_frame = static_cast<int32_t>(value);
    return true;
  }

  bool ReadNumber(const Word& word, F64& value) { return ReadValue(word.begin, word.end, value); }

  bool ReadCompare(const Word& word, Compare& compare) {
    if (word.Is("<")) {
      compare = Compare::kLess;
    } else if (word.Is("<=")) {
      compare = Compare::kLessEqual;
    } else if (word.Is(">")) {
      compare = Compare::kGreater;
    } else if (word.Is(">=")) {
      compare = Compare::kGreaterEqual;
    } else {
      return Fail("expected <, <=, > or >= after the figure, not '%.*s'", word.Length(),
                  word.begin);
    }
    return true;
  }

  bool ReadFigure(const Word& word, Figure& figure) {
    if (FigureFromName(word.begin, word.end, figure)) return true;
    if (word.Length() == 0) return Fail("expected a figure");
    return Fail(
        "'%.*s' is no figure: use height, speed, climb, distance, throttle, bank, pitch, "
        "towards, around, time, x, y, ground, crashed, touchdown_speed, touchdown_x or "
        "touchdown_y",
        word.Length(), word.begin);
  }

  // Reads one "FIGURE OP NUMBER" and leaves c after it, ready for the word that joins or ends the
  // conditions. The slot is counted before it is filled; a failure halfway does no harm, as the
  // whole lesson is then dropped.
  bool ReadCondition(const char*& c, const char* end, LessonRule& rule) {
    if (rule.condition_count == kMaxConditions)
      return Fail("more than %d conditions in one rule", kMaxConditions);
    Condition& condition = rule.conditions[rule.condition_count++];
    const Word figure = NextWord(c, end);
    if (!ReadFigure(figure, condition.figure)) return false;
    const Word compare = NextWord(c, end);
    if (!ReadCompare(compare, condition.compare)) return false;
    const Word number = NextWord(c, end);
    if (number.Length() == 0)
      return Fail("expected a number after '%.*s'", compare.Length(), compare.begin);
    return ReadNumber(number, condition.value);
  }

  bool ReadHold(const char*& c, const char* end, LessonRule& rule) {
    const Word seconds = NextWord(c, end);
    if (seconds.Length() == 0) return Fail("expected the seconds after 'for'");
    if (!ReadNumber(seconds, rule.hold_seconds)) return false;
    // Written as "not above zero" so that a NaN is refused too. Exactly 3600 is still allowed.
    if (!(rule.hold_seconds > kZero) || rule.hold_seconds > kLongestHold)
      return Fail("'for' takes seconds above 0 and at most 3600");
    return true;
  }

  // CONDITIONS [for S] : TEXT
  bool ReadRule(const char* c, const char* end, std::vector<LessonRule>& rules) {
    const char* colon = static_cast<const char*>(std::memchr(c, ':', static_cast<size_t>(end - c)));
    if (colon == nullptr) return Fail("expected ': TEXT' after the conditions");
    LessonRule rule;
    // LessonRule gives this field no starting value, and a rule without 'for' must have 0 to count
    // at once.
    rule.hold_seconds = kZero;
    for (;;) {
      if (!ReadCondition(c, colon, rule)) return false;
      const Word next = NextWord(c, colon);
      if (next.Length() == 0) break;
      if (next.Is("for")) {
        if (!ReadHold(c, colon, rule)) return false;
        // 'for' can only come last: a further 'and' after the seconds is an error.
        if (SkipSpaces(c, colon) != colon) return Fail("expected ':' after the seconds");
        break;
      }
      if (!next.Is("and"))
        return Fail("expected 'and', 'for' or ':' after a condition, not '%.*s'", next.Length(),
                    next.begin);
    }
    if (!ReadText(colon + 1, end, "text", rule.text)) return false;
    rules.push_back(rule);
    return true;
  }

  bool ReadReport(const char* c, const char* end) {
    if (lesson->report_count > 0) return Fail("a second 'report' line");
    for (;;) {
      const Word word = NextWord(c, end);
      if (word.Length() == 0) break;
      // Tested before the figure is read, because ReadFigure writes straight into the next slot
      // and a ninth would fall outside the array.
      if (lesson->report_count == kMaxReport)
        return Fail("more than %d figures to report", kMaxReport);
      if (!ReadFigure(word, lesson->report[lesson->report_count])) return false;
      ++lesson->report_count;
    }
    return lesson->report_count > 0 || Fail("expected the figures after 'report'");
  }

  bool ParseLine(const char* c, const char* end) {
    // Lines ending in "\r\n" would otherwise carry the '\r' into the last word or the text.
    if (end != c && end[-1] == '\r') --end;
    c = SkipSpaces(c, end);
    // '#' starts a comment only as the line's first character after blanks; later in a line it is
    // ordinary text.
    if (c == end || *c == '#') return true;
    const Word keyword = NextWord(c, end);
    if (keyword.Is("title")) return ReadText(c, end, "title", lesson->title);
    if (keyword.Is("goal")) return ReadText(c, end, "goal", lesson->goal);
    if (keyword.Is("start")) return ReadStart(c, end);
    if (keyword.Is("reach")) return ReadRule(c, end, lesson->steps);
    if (keyword.Is("fail")) return ReadRule(c, end, lesson->failures);
    if (keyword.Is("report")) return ReadReport(c, end);
    return Fail("'%.*s' is no lesson line: use title, goal, start, reach, fail or report",
                keyword.Length(), keyword.begin);
  }

  // What every lesson must have, named at the file's last line.
  bool CheckComplete() {
    if (lesson->title.empty()) return Fail("the lesson has no 'title' line");
    if (lesson->goal.empty()) return Fail("the lesson has no 'goal' line");
    if (!started) return Fail("the lesson has no 'start' line");
    if (lesson->steps.empty()) return Fail("the lesson has no 'reach' line: nothing passes it");
    return true;
  }

  bool Parse(TextLines& lines) {
    for (;;) {
      const char *begin = nullptr, *end = nullptr;
      const TextLine got = lines.Next(begin, end, *error);
      if (got == TextLine::kError) return false;
      if (got == TextLine::kEnd) break;
      // Set before the line is parsed, so that an error found in it is reported with its own
      // number.
      line_number = lines.LineNumber();
      if (!ParseLine(begin, end)) return false;
    }
    return CheckComplete();
  }
};

// "a/b.lesson" gives "a", and a bare "b.lesson" gives ".", so a recording named in it becomes
// "./demo.txt".
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? std::string(".") : std::string(path, slash);
}

bool ParseLessonLines(TextLines& lines, const std::string& dir, const char* name, Lesson& lesson,
                      Error& error) {
  Lesson parsed;
  // The lesson's own name, as the verdict shows it; the parser's name below is the one the text
  // was opened under.
  parsed.name = name;
  LessonParser parser;
  parser.name = lines.Name();
  parser.error = &error;
  parser.lesson = &parsed;
  parser.dir = dir;
  if (!parser.Parse(lines)) return false;
  lesson = std::move(parsed);
  return true;
}

// A figure not known yet is NaN, and no comparison here is true for it, so its condition does not
// hold.
bool Compared(F64 value, Compare compare, F64 limit) {
  switch (compare) {
    case Compare::kLess:
      return value < limit;
    case Compare::kLessEqual:
      return value <= limit;
    case Compare::kGreater:
      return value > limit;
    case Compare::kGreaterEqual:
      return value >= limit;
  }
  return false;
}

}  // namespace

// All conditions must hold in the same frame. This looks at one moment only; hold_seconds is left
// to LessonJudge.
bool LessonRule::Holds(const FlightFigures& figures) const {
  for (int k = 0; k < condition_count; ++k) {
    const Condition& c = conditions[k];
    if (!Compared(figures.Get(c.figure), c.compare, c.value)) return false;
  }
  return true;
}

// The result is a set of bits, so a figure used by several rules counts once. It is what the run
// passes to FlightFigures::Start.
uint32_t LessonFigures(const Lesson& lesson) {
  uint32_t figures = 0;
  for (const auto* rules : {&lesson.steps, &lesson.failures}) {
    for (const LessonRule& rule : *rules) {
      for (int k = 0; k < rule.condition_count; ++k)
        figures |= FigureBit(rule.conditions[k].figure);
    }
  }
  for (int k = 0; k < lesson.report_count; ++k) figures |= FigureBit(lesson.report[k]);
  // With no 'report' line the verdict shows height and speed, so they are needed even if no rule
  // uses them.
  if (lesson.report_count == 0) figures |= FigureBit(Figure::kHeight) | FigureBit(Figure::kSpeed);
  return figures;
}

bool LessonFileLoad(const char* path, const char* name, Lesson& lesson, Error& error) {
  TextLines lines;
  if (!lines.Open(path, "lesson file", error)) return false;
  return ParseLessonLines(lines, FolderOf(path), name, lesson, error);
}

bool LessonParse(const char* file_name, const char* dir, const char* text, size_t length,
                 const char* name, Lesson& lesson, Error& error) {
  TextLines lines;
  if (!lines.OpenText(file_name, "lesson file", text, length, error)) return false;
  return ParseLessonLines(lines, dir, name, lesson, error);
}
