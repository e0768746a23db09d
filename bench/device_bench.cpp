// One headless frame of drawing beside a plain clear of one page: the
// frame's drawing should cost no more than about one extra clear.
#include <benchmark/benchmark.h>

#include <cstring>

#include "sim/display/device/graphics.h"

namespace {

// A mid-sized airplane seen from the side and below, its shadow and the
// scenery, roughly as the flight frames draw them.
const ScreenPoint kAirplane[13] = {{380, 70},  {360, 81},  {450, 177}, {475, 162}, {440, 161},
                                   {400, 171}, {480, 153}, {485, 168}, {418, 189}, {300, 111},
                                   {460, 81},  {475, 105}, {323, 144}};
const ScreenPoint kShadow[8] = {{390, 300}, {450, 296}, {452, 302}, {392, 306},
                                {330, 310}, {470, 302}, {474, 314}, {334, 322}};
const ScreenPoint kPoles[4] = {{100, 250}, {250, 240}, {420, 245}, {560, 255}};
const ScreenPoint kMarkers[8] = {{150, 260}, {200, 250}, {300, 244}, {350, 242},
                                 {450, 270}, {500, 262}, {520, 250}, {600, 246}};
const int kMarkerHalfSides[8] = {4, 3, 1, 1, 7, 4, 1, 1};

void DrawFrame() {
  cleardevice();
  setcolor(DARKGRAY);
  line(0, 230, 640, 230);
  setcolor(RED);
  line(10, 10, 196, 10);
  line(340, 30, 340, 10);
  line(330, 20, 350, 20);
  line(337, 22, 337, 18);
  line(338, 16, 342, 16);
  setfillstyle(SOLID_FILL, DARKGRAY);
  setcolor(DARKGRAY);
  fillpoly(4, kShadow);
  fillpoly(4, kShadow + 4);
  for (const ScreenPoint& p : kPoles) line(p.x, p.y, p.x, p.y - 24);
  setfillstyle(SOLID_FILL, BLUE);
  for (int k = 0; k < 8; ++k) {
    const ScreenPoint& p = kMarkers[k];
    const int w = kMarkerHalfSides[k];
    bar(p.x - w, p.y - w, p.x + w, p.y + w);
  }
  setfillstyle(SOLID_FILL, RED);
  fillpoly(3, kAirplane);
  setfillstyle(SOLID_FILL, WHITE);
  fillpoly(4, kAirplane + 9);
  fillpoly(4, kAirplane + 5);
  setfillstyle(SOLID_FILL, RED);
  fillpoly(3, kAirplane + 2);
}

void BM_DeviceFrame(benchmark::State& state) {
  ResetGraphics();
  for (auto _ : state) {
    DrawFrame();
    benchmark::DoNotOptimize(GetPage(0).pixel[100][400]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DeviceFrame);

void BM_DeviceClearOnly(benchmark::State& state) {
  ResetGraphics();
  for (auto _ : state) {
    cleardevice();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DeviceClearOnly);

void BM_MemsetOnePage(benchmark::State& state) {
  static Page page;
  for (auto _ : state) {
    std::memset(&page, 0, sizeof page);
    benchmark::DoNotOptimize(&page);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetOnePage);

}  // namespace
