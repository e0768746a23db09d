// The platform's share of a frame: the trace line, and in the window the
// time from taking a key to the end of the present that shows its effect.
#include <benchmark/benchmark.h>

#include "control/init_flight.h"
#include "control/keyboard_controls.h"
#include "control/state.h"
#include "display/device/graphics.h"
#include "display/update_screen.h"
#include "flight/move_airplane.h"
#include "platform/key_queue.h"
#include "platform/presenter.h"
#include "platform/trace_writer.h"
#include "platform/window.h"
#include "setup/init_all.h"

namespace {

void StartFlight() {
  ResetState();
  BuildWorld();
  fBBackup = fB;
  fGBackup = fG;
  InitFlight();
}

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
  if (traced) TraceOpen("/dev/null");
  int32_t frame = 0;
  for (auto _ : state) {
    MoveAirplane();
    UpdateScreen();
    TraceWriteFrame(frame, -1);
    if (++frame % 600 == 0) StartFlight();
  }
  if (traced) TraceClose();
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
  SetPresenter(&kHeadlessPresenter);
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
    SetPresenter(&kHeadlessPresenter);
    state.SkipWithError("no display");
    return;
  }
  StartFlight();
  setbkcolor(LIGHTGRAY);
  RunKeyedFrames(state);
  restorecrtmode();
  SetPresenter(&kHeadlessPresenter);
}
BENCHMARK(BM_KeyToPresentInWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
