#include "app/run/lesson_list.h"

#include <cstdio>
#include <string>

#include "app/lessons/lesson_catalogue.h"
#include "app/shared/error_report.h"

int ListLessons(bool with_progress) {
  const int count = CountLessons();
  if (count == 0) {
    ReportError("no lessons found in %s", LessonFolder().c_str());
    return 1;
  }
  for (int k = 1; k <= count; ++k) {
    Lesson lesson;
    Error error;
    if (!LessonLoad(std::to_string(k).c_str(), lesson, error)) {
      ReportError(error);
      return 2;
    }
    // The record is read with the first lesson that loads; one that cannot
    // be read is said once and counts as none passed.
    if (with_progress && !ReadLessonsPassed(error)) ReportError(error);
    const char* mark = with_progress && LessonPassed(k) ? "  (passed)" : "";
    std::printf("%d  %s%s\n   %s\n", k, lesson.title.c_str(), mark, lesson.goal.c_str());
  }
  return 0;
}
