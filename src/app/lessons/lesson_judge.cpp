/*
 * Counts, frame by frame, how long each failure rule and the current step have held, and settles
 * on a verdict that then stays. Start must come first, and its lesson must outlive the judge's
 * use, since the judge keeps pointers to it and its texts.
 */
#include "app/lessons/lesson_judge.h"

#include "numeric/constants.h"

void LessonJudge::Start(const Lesson& lesson, int fps) {
  lesson_ = &lesson;
  fps_ = F64FromInt(fps > 0 ? fps : 30);
  step_ = 0;
  step_held_ = 0;
  failure_held_.assign(lesson.failures.size(), 0);
  verdict_ = LessonVerdict::kFlying;
  text_ = "";
}

bool LessonJudge::Met(const LessonRule& rule, int32_t& held, const FlightFigures& figures) const {
  if (!rule.Holds(figures)) {
    held = 0;
    return false;
  }
  ++held;
  // At 30 frames a second, "for 2" is met at the 60th frame in a row; 0 seconds at the first.
  return !(F64FromInt(held) / fps_ < rule.hold_seconds);
}

// A failure found in a frame counts before a step reached in it.
LessonVerdict LessonJudge::Judge(const FlightFigures& figures) {
  if (verdict_ != LessonVerdict::kFlying) return verdict_;
  for (size_t k = 0; k < lesson_->failures.size(); ++k) {
    if (Met(lesson_->failures[k], failure_held_[k], figures)) {
      text_ = lesson_->failures[k].text.c_str();
      verdict_ = LessonVerdict::kFailed;
      return verdict_;
    }
  }
  const LessonRule& step = lesson_->steps[static_cast<size_t>(step_)];
  if (Met(step, step_held_, figures)) {
    text_ = step.text.c_str();
    // The next step starts from zero in the next frame.
    step_held_ = 0;
    if (++step_ == step_count()) verdict_ = LessonVerdict::kPassed;
  }
  return verdict_;
}

void LessonJudge::FailNow(const char* reason) {
  if (verdict_ != LessonVerdict::kFlying) return;
  text_ = reason;
  verdict_ = LessonVerdict::kFailed;
}
