// Judges the student's part of a lesson flight, frame by frame, by the
// lesson's rules on the flight's figures.  The same judge runs live and on
// a replayed recording, so both give the same verdict.
#pragma once

#include <cstdint>
#include <vector>

#include "app/lessons/flight_figures.h"
#include "app/lessons/lesson_file.h"

enum class LessonVerdict { kFlying, kPassed, kFailed };

class LessonJudge {
 public:
  // Before the student's first frame; fps is the run's frame rate.
  void Start(const Lesson& lesson, int fps);
  // After each of the student's frames, until the verdict.
  LessonVerdict Judge(const FlightFigures& figures);
  // Ends a flight that has no verdict yet as failed, for that reason.
  void FailNow(const char* reason);
  LessonVerdict verdict() const { return verdict_; }
  // The steps reached so far, of how many.
  int steps_reached() const { return step_; }
  int step_count() const { return static_cast<int>(lesson_->steps.size()); }
  // Why it failed (the rule's text), or the last step reached.
  const char* text() const { return text_; }

 private:
  // True when the rule holds now, and has held long enough.
  bool Met(const LessonRule& rule, int32_t& held, const FlightFigures& figures) const;

  const Lesson* lesson_ = nullptr;
  F64 fps_;
  int step_ = 0;
  int32_t step_held_ = 0;
  std::vector<int32_t> failure_held_;
  LessonVerdict verdict_ = LessonVerdict::kFlying;
  const char* text_ = "";
};
