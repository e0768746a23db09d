// The frame loop allocates nothing: the whole run as the program does it
// (start-up, intro, flights of random keys read from an input file, the
// trace, the key record and the status line written every frame, auto-zoom
// typing its keys), counting every heap allocation from the first frame on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "airplanes.h"
#include "allocation_counter.h"
#include "app/input/key_queue.h"
#include "app/pictures/png_gif_files.h"
#include "app/run/run.h"
#include "app/shared/options.h"
#include "app/shared/run_state.h"
#include "host/headless/headless_display.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/loop/main_loop.h"

namespace {

std::string TemporaryPath(const char* what) {
  std::string path = "/tmp/wingsim-alloc-" + std::string(what) + "-XXXXXX";
  const int fd = mkstemp(path.data());
  close(fd);
  return path;
}

void WriteText(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// A key on most frames: every control key, resets, zooms both ways, a
// two-code key and bytes that are no command.
std::string KeyScript(int frames) {
  static const char* const kKeys[] = {"s", "8", "8", "4", "6",      "2",     "5",    "a",  "z",
                                      "+", "-", "x", "i", "\\x00H", "\\xff", "\\\\", "aa", "88"};
  std::string script = "0 y\n";
  for (int frame = 1; frame < frames; frame += 2) {
    script +=
        std::to_string(frame) + " " + kKeys[(frame * 7) % (sizeof kKeys / sizeof *kKeys)] + "\n";
  }
  return script;
}

bool InFrameLoop() { return run.loop_started; }
// giflib copies the colour map when the GIF's screen is described, at the
// first frame (its background colour is known only then).
bool AfterTheFirstFrame() { return run.loop_started && run.frames_done > 0; }

// The counter itself sees allocations, from C++ and from the C library.
TEST(AllocationCounter, SeesNewAndTheCLibrary) {
  void* (*volatile allocate)(size_t) = std::malloc;
  StartCountingAllocations();
  std::free(allocate(24));
  delete new std::string(100, 'x');
  FILE* file = std::tmpfile();
  std::fputc('x', file);
  std::fclose(file);
  StopCountingAllocations();
  EXPECT_GE(CountedAllocations(), 3);
}

// A headless flight of frames scripted keys with the given output files,
// counting the heap allocations that count_now admits; the flight must end
// normally.  Returns the count.
int CountedFlightAllocations(int frames, const char* trace, const char* record, const char* gif,
                             const char* status_file, bool (*count_now)()) {
  const std::string airplane = TemporaryPath("airplane"), keys = TemporaryPath("keys");
  WriteText(airplane, kAirplanes[0].text);
  WriteText(keys, KeyScript(frames));

  ResetState();
  ResetGraphics();
  RunReset();
  Options options;
  options.headless = true;
  options.frames = frames;
  options.input_file = keys.c_str();
  options.trace_file = trace;
  options.record_file = record;
  options.gif_file = gif;
  options.status_file = status_file;
  options.auto_zoom = status_file != nullptr;
  SetPictureFiles(&kPngGifFiles);
  EXPECT_EQ(RunOpen(options, kHeadlessDisplay), 0);

  StartCountingAllocations(count_now);
  const int status = SimulationExitStatus(RunSimulation(airplane.c_str()));
  StopCountingAllocations();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(run.frames_done, frames);
  EXPECT_EQ(RunClose(0), 0);
  RunReset();
  for (const std::string& path : {airplane, keys}) unlink(path.c_str());
  return CountedAllocations();
}

TEST(FrameLoop, AllocatesNothingWithTraceRecordStatusAndAutoZoomOn) {
  const std::string trace = TemporaryPath("trace"), record = TemporaryPath("record"),
                    status = TemporaryPath("status");
  EXPECT_EQ(CountedFlightAllocations(3000, trace.c_str(), record.c_str(), nullptr, status.c_str(),
                                     InFrameLoop),
            0)
      << "heap allocations during the frames";
  for (const std::string& path : {trace, record, status}) unlink(path.c_str());
}

TEST(FrameLoop, AllocatesNothingForTheGifAfterItsFirstFrame) {
  const std::string gif = TemporaryPath("gif");
  EXPECT_EQ(
      CountedFlightAllocations(600, nullptr, nullptr, gif.c_str(), nullptr, AfterTheFirstFrame), 0)
      << "heap allocations during the frames";
  unlink(gif.c_str());
}

}  // namespace
