// The status line's cost per frame: measuring the state, forming the text
// when a shown value changed and drawing the window's strip, beside the
// frame presented in the window it goes with (the strip is there in both).
// The window benchmarks need a display (e.g. Xvfb) and are skipped without.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/status/status_line.h"
#include "app/status/status_measure.h"
#include "flight_start.h"
#include "host/sdl2/window.h"
#include "numeric/constants.h"
#include "sim/control/init_flight.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/device/presenter.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "sim/setup/init_all.h"

namespace {

// Full throttle along the runway from a fresh start every 10 s: the speed and
// the distance change every frame, so the line is formed and drawn again
// every frame, and so is the picture.
void KeyedFrame(int k) {
  if (k % 300 == 0) {
    InitFlight();
    fEnginePower = kOne;
  }
  WindowPumpEvents();
  ReadKeyboardControls();
  MoveAirplane();
  UpdateScreen();
}

struct StatusOfRun {
  bool flown = false;
  StatusLine line;
};

// As the run layer does it after each frame.
bool UpdateStatus(StatusOfRun& status) {
  const FlightPhase phase = NextPhase(status.flown, bCrash != 0, AirplaneInAir(), false);
  StatusInputs inputs;
  inputs.figures = MeasureStatus(phase, 30);
  return StatusUpdate(status.line, inputs);
}

bool OpenWindow(benchmark::State& state) {
  WindowUseStatusStrip(2);
  SetPresenter(&kWindowPresenter);
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  if (graphresult() == 0) {
    StartFlight();
    setbkcolor(LIGHTGRAY);
    return true;
  }
  SetPresenter(nullptr);
  state.SkipWithError("no display");
  return false;
}

void CloseWindow() {
  restorecrtmode();
  SetPresenter(nullptr);
  WindowUseStatusStrip(0);
}

void BM_KeyedFrameInWindow(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  int k = 0;
  for (auto _ : state) KeyedFrame(k++);
  CloseWindow();
}
BENCHMARK(BM_KeyedFrameInWindow)->Unit(benchmark::kMicrosecond);

void BM_KeyedFrameInWindowWithStatusLine(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  StatusOfRun status;
  int k = 0, formed = 0;
  for (auto _ : state) {
    KeyedFrame(k++);
    if (UpdateStatus(status)) {
      WindowShowStatus(status.line);
      ++formed;
    }
  }
  state.counters["formed"] = benchmark::Counter(formed, benchmark::Counter::kAvgIterations);
  CloseWindow();
}
BENCHMARK(BM_KeyedFrameInWindowWithStatusLine)->Unit(benchmark::kMicrosecond);

// The status line's own part of each window frame, timed alone: measuring,
// forming and drawing the strip's changed characters (they are sent with
// the next picture, which the benchmarks above hold).
void BM_StatusLineInWindow(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  StatusOfRun status;
  int k = 0;
  for (auto _ : state) {
    KeyedFrame(k++);
    const auto start = std::chrono::steady_clock::now();
    if (UpdateStatus(status)) WindowShowStatus(status.line);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  CloseWindow();
}
BENCHMARK(BM_StatusLineInWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frames headless, without and with the line measured and
// formed after each: the line's own cost is the difference.
void RunHeadless(benchmark::State& state, bool with_status) {
  SetPresenter(nullptr);
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  StartFlight();
  StatusOfRun status;
  int k = 0;
  for (auto _ : state) {
    KeyedFrame(k++);
    if (with_status) benchmark::DoNotOptimize(UpdateStatus(status));
  }
  restorecrtmode();
}

void BM_KeyedFrameHeadless(benchmark::State& state) { RunHeadless(state, false); }
BENCHMARK(BM_KeyedFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_KeyedFrameHeadlessWithStatusLine(benchmark::State& state) { RunHeadless(state, true); }
BENCHMARK(BM_KeyedFrameHeadlessWithStatusLine)->Unit(benchmark::kMicrosecond);

}  // namespace
