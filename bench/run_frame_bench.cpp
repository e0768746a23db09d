// The run layer's share of a frame: the trace line, and in the window the
// time from taking a key to the end of the present that shows its effect.
#include <benchmark/benchmark.h>

#include "app/input/key_queue.h"
#include "app/output/trace_writer.h"
#include "flight_start.h"
#include "host/sdl2/window.h"
#include "sim/control/init_flight.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/device/presenter.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "sim/setup/init_all.h"

namespace {

void BM_TraceLine(benchmark::State& state) {
  StartFlight();
  MoveAirplane();
  static char buffer[kTraceLineMax];
  for (auto _ : state) benchmark::DoNotOptimize(FormatTraceLine(1234, 52, buffer));
}
BENCHMARK(BM_TraceLine);

// Headless frames as the program runs them, without and with the trace
// (written to /dev/null through the trace's own stream): what --trace adds.
void RunHeadlessFrames(benchmark::State& state, bool traced) {
  StartFlight();
  Error error;
  if (traced) TraceOpen("/dev/null", error);
  int32_t frame = 0;
  for (auto _ : state) {
    MoveAirplane();
    UpdateScreen();
    TraceWriteFrame(frame, -1);
    if (++frame % 600 == 0) StartFlight();
  }
  if (traced) TraceClose(error);
}

void BM_HeadlessFrameUntraced(benchmark::State& state) { RunHeadlessFrames(state, false); }
BENCHMARK(BM_HeadlessFrameUntraced);

void BM_HeadlessFrameTraced(benchmark::State& state) { RunHeadlessFrames(state, true); }
BENCHMARK(BM_HeadlessFrameTraced);

void RunKeyedFrames(benchmark::State& state) {
  const char keys[] = "a4z6";
  int k = 0;
  for (auto _ : state) {
    KeyQueuePush(static_cast<uint8_t>(keys[k++ % 4]));
    WindowPumpEvents();
    ReadKeyboardControls();
    MoveAirplane();
    UpdateScreen();
  }
}

// The same frames with nothing shown: the window's cost is the difference.
void BM_KeyToFrameHeadless(benchmark::State& state) {
  SetPresenter(nullptr);
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  StartFlight();
  RunKeyedFrames(state);
  restorecrtmode();
}
BENCHMARK(BM_KeyToFrameHeadless)->Unit(benchmark::kMicrosecond);

// Needs a display (e.g. Xvfb); skipped without one.
void BM_KeyToPresentInWindow(benchmark::State& state) {
  SetPresenter(&kWindowPresenter);
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  if (graphresult() != 0) {
    SetPresenter(nullptr);
    state.SkipWithError("no display");
    return;
  }
  StartFlight();
  setbkcolor(LIGHTGRAY);
  RunKeyedFrames(state);
  restorecrtmode();
  SetPresenter(nullptr);
}
BENCHMARK(BM_KeyToPresentInWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
