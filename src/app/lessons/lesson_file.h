// A lesson: what it asks of the student, where it starts, and the rules
// that judge the student's part of the flight.  Lessons are text files, a
// line per setting:
//
//   title TEXT                      the lesson's name (once)
//   goal TEXT                       what to do, shown to the student (once)
//   start runway                    on the runway, ready to take off, or
//   start after FILE [until FRAME]  in the air: FILE, a recording (the
//                                   --input format, ending with an end
//                                   line), is flown first and the student
//                                   takes over after its last frame, or
//                                   after FRAME
//   reach CONDITIONS [for S] : TEXT a step to reach, in order; the lesson is
//                                   passed at the frame the last is reached
//   fail CONDITIONS [for S] : TEXT  failed at the first frame this holds
//   report FIGURE...                the figures the verdict shows
//
// CONDITIONS are "FIGURE OP NUMBER" joined by "and", OP one of < <= > >=;
// "for S" asks that they hold for S seconds without a break.  '#' starts
// a comment line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/lessons/flight_figures.h"
#include "app/shared/error.h"

enum class Compare : uint8_t { kLess, kLessEqual, kGreater, kGreaterEqual };

struct Condition {
  Figure figure;
  Compare compare;
  F64 value;
};

constexpr int kMaxConditions = 4;
constexpr int kMaxReport = 8;

struct LessonRule {
  Condition conditions[kMaxConditions];
  int condition_count = 0;
  F64 hold_seconds;  // 0: at once
  std::string text;  // what is reached, or why the lesson failed
  bool Holds(const FlightFigures& figures) const;
};

struct Lesson {
  std::string name;  // as the verdict names it: "3", or the file
  std::string title;
  std::string goal;
  std::string after_file;    // the instructor's flight; empty: on the runway
  int32_t until_frame = -1;  // the instructor's last frame; -1: its end line
  std::vector<LessonRule> steps;
  std::vector<LessonRule> failures;
  Figure report[kMaxReport];
  int report_count = 0;
};

// The figures the lesson's rules and report use (FigureBit of each).
uint32_t LessonFigures(const Lesson& lesson);

// Reads a lesson file; name becomes lesson.name.  False with
// "FILE:LINE: message" (or "FILE: message") in error.
bool LessonFileLoad(const char* path, const char* name, Lesson& lesson, Error& error);
// The same from a text in memory (tests); the folder of after_file is dir.
bool LessonParse(const char* file_name, const char* dir, const char* text, size_t length,
                 const char* name, Lesson& lesson, Error& error);
