// The simulation step and the drawing of a frame, each per call, and the
// GIF writer beside a whole frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/pictures/gif_frames.h"
#include "app/pictures/gif_writer.h"
#include "numeric/constants.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "sim/flight/project_scene.h"
#include "support/test_support.h"

#if WINGSIM_SOFT_FLOAT
#include "numeric/softfloat/soft_op_counts.h"
#endif

namespace {

// In a counting build, each tally of the software arithmetic per iteration.
class OperationCounts {
 public:
  OperationCounts() {
#if WINGSIM_SOFT_FLOAT && WINGSIM_COUNT_SOFT_OPS
    for (uint64_t& count : g_soft_op_counts) count = 0;
#endif
  }
  void Report([[maybe_unused]] benchmark::State& state) const {
#if WINGSIM_SOFT_FLOAT && WINGSIM_COUNT_SOFT_OPS
    for (int k = 0; k < static_cast<int>(SoftOp::kCount); ++k) {
      state.counters[SoftOpName(static_cast<SoftOp>(k))] = benchmark::Counter(
          static_cast<double>(g_soft_op_counts[k]), benchmark::Counter::kAvgIterations);
    }
#endif
  }
};

// A fresh flight with the default airplane, at full throttle and with the
// stick pulled back, so the airplane climbs and turns rather than resting.
void StartClimbingFlight() {
  StartDefaultFlight();
  fEnginePower = kOne;
  fStickYPos = -kControlStep;
  fStickXPos = kControlStep;
}

void BM_MoveAirplane(benchmark::State& state) {
  StartClimbingFlight();
  int frames = 0;
  OperationCounts counts;
  for (auto _ : state) {
    MoveAirplane();
    // Keep the flight in the air and in sight: start over now and then.
    if (++frames % 600 == 0) StartClimbingFlight();
  }
  counts.Report(state);
}
BENCHMARK(BM_MoveAirplane);

// The scene projection alone (the airplane placed in the world, the view,
// every point projected), over the states of a climbing flight.
void BM_ProjectScene(benchmark::State& state) {
  StartClimbingFlight();
  for (int k = 0; k < 200; ++k) MoveAirplane();
  for (auto _ : state) ProjectScene();
}
BENCHMARK(BM_ProjectScene);

// A frame as flown: the airplane a few tens of units out.
void BM_UpdateScreenTypical(benchmark::State& state) {
  StartClimbingFlight();
  for (int k = 0; k < 200; ++k) MoveAirplane();
  for (auto _ : state) UpdateScreen();
}
BENCHMARK(BM_UpdateScreenTypical);

// The airplane passing right in front of the pilot: large polygons.
void BM_UpdateScreenClose(benchmark::State& state) {
  StartClimbingFlight();
  pAirplanePosition = Vector3{F32::FromBits(0x3f800000u), F32::FromBits(0x3f800000u),
                              F32::FromBits(0xbf000000u)};  // (1, 1, -0.5)
  MoveAirplane();
  for (auto _ : state) UpdateScreen();
}
BENCHMARK(BM_UpdateScreenClose);

// One whole headless frame: the flight step and the drawing.
void BM_HeadlessFrame(benchmark::State& state) {
  StartClimbingFlight();
  int frames = 0;
  for (auto _ : state) {
    MoveAirplane();
    UpdateScreen();
    if (++frames % 600 == 0) StartClimbingFlight();
  }
}
BENCHMARK(BM_HeadlessFrame);

// BM_HeadlessFrame with each frame added to an animated GIF (a scratch file,
// removed afterwards): the GIF writer's cost per frame beside the frame's.
void BM_HeadlessFrameWithGif(benchmark::State& state) {
  StartClimbingFlight();
  const std::string path = std::string(P_tmpdir) + "/wingsim-gif-bench.gif";
  Error error;
  if (!GifOpen(path.c_str(), 30, error)) {
    state.SkipWithError(error.text);
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    MoveAirplane();
    UpdateScreen();
    GifWriteFrame(error);
    if (++frames % 600 == 0) StartClimbingFlight();
  }
  GifClose(true, error);
  std::remove(path.c_str());
}
BENCHMARK(BM_HeadlessFrameWithGif);

// The GIF writer's search for the changed rectangle alone, between the two
// pages of a frame in the climb.
void BM_GifChangedRect(benchmark::State& state) {
  StartClimbingFlight();
  for (int k = 0; k < 200; ++k) {
    MoveAirplane();
    UpdateScreen();
  }
  for (auto _ : state) benchmark::DoNotOptimize(ChangedRect(GetPage(0), GetPage(1)));
}
BENCHMARK(BM_GifChangedRect);

void BM_PageClear(benchmark::State& state) {
  static uint8_t page[kScreenHeight * kScreenWidth];
  for (auto _ : state) {
    std::memset(page, 7, sizeof page);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_PageClear);

}  // namespace
