// A headless frame with its picture written, as --capture runs it: the
// flight step, the drawing and the PNG of the shown page; and the PNG
// encoding alone, with libdeflate's levels beside each other, over the
// pictures of a flight that takes off, climbs, turns and is reset.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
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

constexpr int kFlightFrames = 2000;

// The keys of frame (of kFlightFrames): full throttle, the stick back to
// lift off, forward to level out, a turn, and a reset near the end.
const char* FlightKeys(int frame) {
  switch (frame) {
    case 1:
      return "s";
    case 150:
      return "222";
    case 260:
      return "8";
    case 400:
      return "4";
    case 460:
      return "5";
    case 900:
      return "6";
    case 960:
      return "5";
    case kFlightFrames - 2:
      return "i";
    default:
      return "";
  }
}

// Flies the flight's frames in turn, from the start again after its last.
class Flight {
 public:
  Flight() { StartDefaultFlight(); }
  void NextFrame() {
    if (frame_ == kFlightFrames) {
      StartDefaultFlight();
      frame_ = 0;
    }
    QueueKeys(FlightKeys(frame_++));
    RunFrame();
  }

 private:
  int frame_ = 0;
};

void BM_HeadlessFrameCaptured(benchmark::State& state) {
  Flight flight;
  const std::string path = "/tmp/wingsim-capture-bench-" + std::to_string(getpid()) + ".png";
  Error ignored;  // the write is measured, not its outcome
  for (auto _ : state) {
    flight.NextFrame();
    // A new file each frame, as the program writes: rewriting one in place
    // makes the file system flush it at every close.
    unlink(path.c_str());
    WritePagePng(path.c_str(), GetPage(GetVisualPage()), GetBkColor(), ignored);
  }
  std::remove(path.c_str());
  state.counters["frames/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameCaptured)->Unit(benchmark::kMicrosecond);

// The PNG encoding alone, in memory.
void BM_PagePngEncode(benchmark::State& state) {
  Flight flight;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    flight.NextFrame();
    state.ResumeTiming();
    const uint8_t* file = nullptr;
    bytes += EncodePagePng(GetPage(GetVisualPage()), GetBkColor(), &file);
    benchmark::DoNotOptimize(file);
  }
  state.counters["bytes/picture"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(BM_PagePngEncode)->Unit(benchmark::kMicrosecond);

// The picture's rows as the PNG file holds them: a filter byte, then two
// pixels a byte.
std::vector<uint8_t> PackedRows(const Page& page) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < kScreenHeight; ++y) {
    rows.push_back(0);
    for (int x = 0; x < kScreenWidth; x += 2)
      rows.push_back(static_cast<uint8_t>(page.pixel[y][x] << 4 | page.pixel[y][x + 1]));
  }
  return rows;
}

// The compression the writer does, at each of libdeflate's levels, to
// choose the writer's: time and size a picture.
void BM_DeflateLevel(benchmark::State& state) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(int(state.range(0)));
  Flight flight;
  std::vector<uint8_t> out;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    flight.NextFrame();
    const std::vector<uint8_t> rows = PackedRows(GetPage(GetVisualPage()));
    out.resize(libdeflate_zlib_compress_bound(compressor, rows.size()));
    state.ResumeTiming();
    bytes += libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size());
  }
  libdeflate_free_compressor(compressor);
  state.counters["bytes/picture"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(BM_DeflateLevel)
    ->DenseRange(1, 12)
    ->Iterations(kFlightFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
