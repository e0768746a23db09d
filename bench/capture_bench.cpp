// A headless frame with its picture written, as --capture runs it: the
// flight step, the drawing and the PNG of the shown page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/pictures/png_writer.h"
#include "sim/control/state.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "support/test_support.h"

namespace {

void BM_HeadlessFrameCaptured(benchmark::State& state) {
  StartDefaultFlight();
  const std::string path = "/tmp/wingsim-capture-bench-" + std::to_string(getpid()) + ".png";
  int frames = 0;
  for (auto _ : state) {
    MoveAirplane();
    UpdateScreen();
    // A new file each frame, as the program writes: rewriting one in place
    // makes the file system flush it at every close.
    unlink(path.c_str());
    WritePagePng(path.c_str(), GetPage(GetVisualPage()), GetBkColor(), nullptr);
    if (++frames % 600 == 0) StartDefaultFlight();
  }
  std::remove(path.c_str());
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameCaptured)->Unit(benchmark::kMicrosecond);

// The PNG encoding alone, in memory, over the pictures of a flight's first
// 600 frames.
void BM_PagePngEncode(benchmark::State& state) {
  StartDefaultFlight();
  std::vector<Page> pages(600);
  for (Page& page : pages) {
    MoveAirplane();
    UpdateScreen();
    page = GetPage(GetVisualPage());
  }
  const int background = GetBkColor();
  size_t next = 0, bytes = 0;
  for (auto _ : state) {
    const uint8_t* file = nullptr;
    bytes += EncodePagePng(pages[next], background, &file);
    benchmark::DoNotOptimize(file);
    next = (next + 1) % pages.size();
  }
  state.counters["bytes/picture"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(BM_PagePngEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
