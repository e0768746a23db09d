// A lesson's judging per frame: the figures from the state and every rule
// of the lesson with the most rules.  Compare with BM_HeadlessFrame (the
// flight step and the drawing, flight_bench.cpp) over the same climbing
// flight.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "app/lessons/flight_figures.h"
#include "app/lessons/lesson_catalogue.h"
#include "app/lessons/lesson_file.h"
#include "app/lessons/lesson_judge.h"
#include "numeric/constants.h"
#include "sim/control/state.h"
#include "sim/flight/move_airplane.h"
#include "support/test_support.h"

namespace {

// Every figure that takes an arctangent or a square root.
const char kAnglesLesson[] =
    "title Turns\n"
    "goal Turn\n"
    "start runway\n"
    "fail crashed > 0 : crashed\n"
    "fail height < -1 : low\n"
    "fail distance > 100000 : far\n"
    "fail bank > 190 : over\n"
    "fail pitch > 100 : up\n"
    "fail time > 100000 : slow\n"
    "reach towards < -1 and around > 100000 : round\n";

void StartClimbingFlight() {
  StartDefaultFlight();
  fEnginePower = kOne;
  fStickYPos = -kControlStep;
  fStickXPos = kControlStep;
}

// The judging alone, on the states of the same flight, flown beforehand:
// each iteration puts one back (a copy of a few vectors, counted in the
// time, so the figure is if anything too high) and judges it.
struct FlightState {
  Vector3 position, speed, flyer[3];
  F64 throttle;
  int16_t crash;
};

constexpr int kStates = 600;
FlightState states[kStates];

void FlyStates() {
  StartClimbingFlight();
  for (FlightState& s : states) {
    MoveAirplane();
    s = {pAirplanePosition, vSpeedVector, {aFlyer[0], aFlyer[1], aFlyer[2]}, fEnginePower, bCrash};
  }
}

void JudgeFrames(benchmark::State& state, const Lesson& lesson) {
  FlyStates();
  FlightFigures figures;
  LessonJudge judge;
  figures.Start(30, LessonFigures(lesson));
  judge.Start(lesson, 30);
  int frame = 0;
  for (auto _ : state) {
    const FlightState& s = states[frame];
    pAirplanePosition = s.position;
    vSpeedVector = s.speed;
    aFlyer[0] = s.flyer[0];
    aFlyer[1] = s.flyer[1];
    aFlyer[2] = s.flyer[2];
    fEnginePower = s.throttle;
    bCrash = s.crash;
    figures.Update();
    benchmark::DoNotOptimize(judge.Judge(figures));
    if (++frame == kStates) frame = 0;
  }
}
// The built-in lesson of that number (its instructor's flight is not
// flown: only its rules are judged, and none is passed).
void BM_LessonJudgeFrame(benchmark::State& state) {
  Lesson lesson;
  Error error;
  if (!LessonLoad(std::to_string(state.range(0)).c_str(), lesson, error)) {
    state.SkipWithError(error.text);
    return;
  }
  JudgeFrames(state, lesson);
}
BENCHMARK(BM_LessonJudgeFrame)->DenseRange(1, 6);

void BM_LessonJudgeFrameAngles(benchmark::State& state) {
  Lesson lesson;
  Error error;
  if (!LessonParse("angles.lesson", ".", kAnglesLesson, std::strlen(kAnglesLesson), "angles",
                   lesson, error)) {
    state.SkipWithError(error.text);
    return;
  }
  JudgeFrames(state, lesson);
}
BENCHMARK(BM_LessonJudgeFrameAngles);

}  // namespace
