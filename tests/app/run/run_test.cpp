// The run layer with fake ports: where the keys of the intro come from,
// what the intro capture writes, how a closed window ends the run, and when
// the devices are started.
#include "app/run/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/input/input_script.h"
#include "app/input/key_queue.h"
#include "app/shared/host_port.h"
#include "app/shared/run_state.h"
#include "sim/control/state.h"
#include "sim/loop/main_loop.h"
#include "support/test_support.h"

namespace {

// A window that shows nothing and whose close button the test presses.
int presents = 0;
// Stands for the close button: the display ports below report it through Closed, and a test sets
// it before or during a run.
bool closed = false;
bool FakeOpen() { return true; }
void FakeShow(const Page&, int) { ++presents; }
void FakeClose() {}
const Presenter kFakePresenter = {FakeOpen, FakeShow, FakeClose};
void NoEvents() {}
void NoWait(int) {}
bool Closed() { return closed; }
// The two fake displays share their functions and differ in the second field, true for the window
// and false for headless.
const DisplayPort kFakeWindow = {&kFakePresenter, true, NoEvents, NoWait, Closed, nullptr, nullptr};
const DisplayPort kFakeHeadless = {&kFakePresenter, false,   NoEvents, NoWait,
                                   Closed,          nullptr, nullptr};

// Devices that only count their starts.
int device_starts = 0;
// Reports success without opening anything, so a run goes on as if its devices had started.
bool CountOpen(const DeviceMapping*, Error&) {
  ++device_starts;
  return true;
}
void NoFrame(int32_t) {}
void NoClose() {}
const DevicePort kCountingDevices = {CountOpen, NoFrame, NoClose};

// The soft and hard test programs run side by side: a folder of their own.
std::string TempPath(const char* name) {
  // The process number separates the programs' files, and the name separates the files within one
  // program.
  return "/tmp/wingsim-run-test-" + std::to_string(getpid()) + "-" + name;
}

// An assertion that fails here leaves this function only, not the test that called it.
void WriteFile(const std::string& path, const char* text) {
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(text, file);
  std::fclose(file);
}

class RunLayer : public testing::Test {
 protected:
  // The run, the device port and the counters are global, so each test starts by putting them
  // back. The airplane file is written here because Fly hands it to RunSimulation.
  void SetUp() override {
    FreshStart();
    RunReset();
    presents = 0;
    closed = false;
    device_starts = 0;
    WriteFile(airplane_, "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n");
  }
  // Closes and resets the run however the test ended, and takes the counting devices out again so
  // that later tests do not get them. The script file may not exist; removing it then just fails.
  void TearDown() override {
    RunClose(0);
    RunReset();
    SetDevicePort(nullptr);
    std::remove(airplane_.c_str());
    std::remove(script_.c_str());
  }
  // Does what a program run does: open, then simulate. A nonzero status from RunOpen is returned
  // as it is and the simulation does not start.
  int Fly(const Options& options, const DisplayPort& display) {
    int status = RunOpen(options, display);
    if (status == 0) status = SimulationExitStatus(RunSimulation(airplane_.c_str()));
    return status;
  }
  const std::string airplane_ = TempPath("airplane.air");
  const std::string script_ = TempPath("keys.txt");
};

TEST_F(RunLayer, TheIntroTakesTheFirstScriptedKey) {
  // Both keys belong to frame 0, yet the intro may take only the first; if it took both, the loop
  // would have no 'q' to end on.
  WriteFile(script_, "0 xq\n");
  Options options;
  options.headless = true;
  options.input_file = script_.c_str();
  EXPECT_EQ(Fly(options, kFakeHeadless), 0);
  // 'x' passed the intro; the first frame read 'q'.
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(run.frames_done, 1);
}

TEST_F(RunLayer, TheIntroIsCapturedOnce) {
  const std::string dir = TempPath("capture");
  mkdir(dir.c_str(), 0700);
  // The 'q' is read in frame 2, and that frame is still captured, which gives frames 0 to 2 beside
  // the intro.
  WriteFile(script_, "0 x\n2 q\n");
  Options options;
  options.headless = true;
  options.input_file = script_.c_str();
  options.capture_dir = dir.c_str();
  EXPECT_EQ(Fly(options, kFakeHeadless), 0);
  struct stat info;
  EXPECT_EQ(stat((dir + "/intro.png").c_str(), &info), 0);
  for (const char* name : {"intro.png", "frame-000000.png", "frame-000001.png", "frame-000002.png"})
    EXPECT_EQ(std::remove((dir + "/" + name).c_str()), 0) << name;
  // rmdir works on an empty folder only, so an extra file, such as a second intro picture, makes
  // this fail.
  EXPECT_EQ(rmdir(dir.c_str()), 0) << "nothing else was written";
}

TEST_F(RunLayer, AWindowClosedWhileTheIntroWaitsEndsWithStatus0) {
  Options options;
  // Closed before the run begins, so the intro meets it while waiting for a key. The main loop
  // must not start, and closing is not an error.
  closed = true;
  const int status = Fly(options, kFakeWindow);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(run.loop_started);
  EXPECT_GT(presents, 0);  // the intro was shown
}

TEST_F(RunLayer, HeadlessWithoutKeysForTheIntroEndsWithStatus1) {
  Options options;
  // Without a window or a script no key can ever come, so the run must end with an error instead
  // of waiting.
  options.headless = true;
  EXPECT_EQ(Fly(options, kFakeHeadless), 1);
}

TEST_F(RunLayer, DevicesStartInTheWindowOrWhenAskedFor) {
  SetDevicePort(&kCountingDevices);
  // The script path serves as the controls file here; its one line maps the throttle to an axis.
  WriteFile(script_, "throttle axis 2\n");
  const struct {
    const char* what;
    bool headless, controllers, controls_file;
    int starts;
  } cases[] = {
      {"headless", true, false, false, 0},
      {"headless --controllers", true, true, false, 1},
      {"headless --controls FILE", true, false, true, 1},
      {"window", false, false, false, 1},
  };
  for (const auto& c : cases) {
    // Each case opens a run of its own, so what the case before left behind is cleared first, and
    // the run is closed again at the end of the loop.
    RunReset();
    device_starts = 0;
    Options options;
    options.headless = c.headless;
    options.controllers = c.controllers;
    if (c.controls_file) options.controls_file = script_.c_str();
    ASSERT_EQ(RunOpen(options, c.headless ? kFakeHeadless : kFakeWindow), 0) << c.what;
    EXPECT_EQ(device_starts, c.starts) << c.what;
    RunClose(0);
  }
}

}  // namespace
