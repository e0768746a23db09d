// Flights with SDL's virtual joysticks and game controllers: the frame loop
// as the program runs it, with the trace and the recorder open.  Only
// virtual devices count, so whatever is plugged into the machine does not.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/controls_file.h"
#include "app/input/input_script.h"
#include "app/output/recorder.h"
#include "app/output/trace_writer.h"
#include "app/run/frame_steps.h"
#include "app/shared/host_port.h"
#include "host/sdl2/joysticks.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "support/test_support.h"

namespace {

constexpr int kTransmitterAxes = 4;
constexpr int kLeftY = 1;
constexpr int kRightX = 2;
constexpr int kRightY = 3;
constexpr int kRightTrigger = 5;

// Per process: the two backends' tests may run at the same time.
std::string TempPath(const char* name) {
  return testing::TempDir() + "device_flight_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The controls of one trace line, as the trace writes them.
std::string ControlsOf(const std::string& line) {
  const size_t begin = line.find("\"fStickXPos\"");
  const size_t end = line.find(",\"fB\"");
  return line.substr(begin, end - begin);
}

std::string Controls(const char* x, const char* y, const char* power) {
  return std::string("\"fStickXPos\":\"") + x + "\",\"fStickYPos\":\"" + y +
         "\",\"fEnginePower\":\"" + power + "\"";
}

class DeviceFlight : public testing::Test {
 protected:
  void SetUp() override {
    StartDefaultFlight();
    SetDevicePort(&kSdlDevices);
    DevicesUseOnlyVirtual(true);
    trace_path_ = TempPath("trace.jsonl");
    ASSERT_TRUE(TraceOpen(trace_path_.c_str(), error_)) << error_.text;
  }
  void TearDown() override {
    for (SDL_Joystick* device : attached_) SDL_JoystickClose(device);
    attached_.clear();
    DevicesClose();
    DevicesUseOnlyVirtual(false);
    SetDevicePort(nullptr);
    TraceClose(error_);
    RecorderClose(error_);
    InputScriptClose();
    for (const char* name : {"trace.jsonl", "crash.txt", "record.txt"})
      std::remove(TempPath(name).c_str());
  }

  void StartDevices(const char* mapping_text = nullptr) {
    DeviceMapping mapping;
    Error error;
    if (mapping_text != nullptr) {
      ASSERT_TRUE(ControlsFileParse("test.map", mapping_text, strlen(mapping_text), mapping, error))
          << error.text;
    }
    ASSERT_TRUE(DevicesOpen(mapping_text != nullptr ? &mapping : nullptr, error)) << error.text;
  }

  SDL_Joystick* Attach(SDL_JoystickType type, int axes) {
    const int index = SDL_JoystickAttachVirtual(type, axes, 0, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* device = SDL_JoystickOpen(index);
    EXPECT_NE(device, nullptr) << SDL_GetError();
    attached_.push_back(device);
    return device;
  }

  void Detach(SDL_Joystick* device) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(device);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
    SDL_JoystickClose(device);
    std::erase(attached_, device);
  }

  // One pass of the frame loop, with the hooks around it.
  void Frame() {
    kRunFrameHooks.before_frame(frame_);
    ReadKeyboardControls();
    kRunFrameHooks.before_flight_step(frame_);
    MoveAirplane();
    UpdateScreen();
    kRunFrameHooks.after_frame(frame_);
    ++frame_;
  }

  std::vector<std::string> TraceLines() {
    TraceClose(error_);
    return Lines(ReadFile(trace_path_));
  }

  int32_t frame_ = 0;
  Error error_;
  std::string trace_path_;
  std::vector<SDL_Joystick*> attached_;
};

TEST_F(DeviceFlight, TransmitterAxesArriveMappedInTheTrace) {
  StartDevices();
  SDL_Joystick* transmitter = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, kTransmitterAxes);
  SDL_JoystickSetVirtualAxis(transmitter, 0, -32768);  // aileron full left
  SDL_JoystickSetVirtualAxis(transmitter, 1, -16384);  // elevator half forward
  SDL_JoystickSetVirtualAxis(transmitter, 2, 32767);   // throttle full
  Frame();
  SDL_JoystickSetVirtualAxis(transmitter, 0, 32767);
  SDL_JoystickSetVirtualAxis(transmitter, 2, 0);
  Frame();
  const std::vector<std::string> trace = TraceLines();
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(ControlsOf(trace[0]), Controls("0x1p+0", "0x1p-1", "0x1p+0"));
  EXPECT_EQ(ControlsOf(trace[1]), Controls("-0x1p+0", "0x1p-1", "0x1p-1"));
}

TEST_F(DeviceFlight, TheMappingFileChoosesAxesInversionDeadZoneExpoAndRate) {
  StartDevices(
      "aileron axis 0 expo 0.5\n"
      "elevator axis 1 invert deadzone 0.5 rate 0.5\n"
      "throttle axis 3 invert\n");
  SDL_Joystick* transmitter = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, kTransmitterAxes);
  SDL_JoystickSetVirtualAxis(transmitter, 0, -16384);
  SDL_JoystickSetVirtualAxis(transmitter, 1, -16384);  // on the dead zone's edge
  SDL_JoystickSetVirtualAxis(transmitter, 2, 32767);   // not mapped
  SDL_JoystickSetVirtualAxis(transmitter, 3, -16384);
  Frame();
  SDL_JoystickSetVirtualAxis(transmitter, 1, -32768);
  Frame();
  const std::vector<std::string> trace = TraceLines();
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(ControlsOf(trace[0]), Controls("-0x1.4p-2", "0x0p+0", "0x1.8p-1"));
  EXPECT_EQ(ControlsOf(trace[1]), Controls("-0x1.4p-2", "0x1p-1", "0x1.8p-1"));
}

// The left stick pushed forward opens the throttle by half of it a second
// (at 30 frames a second, 1/60 a frame) and leaves it when let go.
TEST_F(DeviceFlight, AGamepadFliesWithTheRightStickAndHoldsTheThrottleOnTheLeft) {
  StartDevices();
  SDL_Joystick* gamepad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6);
  SDL_JoystickSetVirtualAxis(gamepad, kRightX, 2000);         // resting noise
  SDL_JoystickSetVirtualAxis(gamepad, kRightY, -32768);       // pushed forward
  SDL_JoystickSetVirtualAxis(gamepad, kLeftY, -32768);        // pushed forward
  SDL_JoystickSetVirtualAxis(gamepad, kRightTrigger, 32767);  // not mapped
  Frame();
  Frame();
  SDL_JoystickSetVirtualAxis(gamepad, kLeftY, 0);  // let go
  Frame();
  const std::vector<std::string> trace = TraceLines();
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(ControlsOf(trace[0]), Controls("0x0p+0", "0x1p+0", "0x1.1111111111111p-6"));
  EXPECT_EQ(ControlsOf(trace[1]), Controls("0x0p+0", "0x1p+0", "0x1.1111111111111p-5"));
  EXPECT_EQ(ControlsOf(trace[2]), Controls("0x0p+0", "0x1p+0", "0x1.1111111111111p-5"));
}

// A device moves a control only when its value changes, so the keyboard
// keeps what it set until the device is moved again; a device plugged in
// takes over at once and one pulled out leaves the controls where they are.
TEST_F(DeviceFlight, DevicesComeAndGoWhileFlyingAndTheLastMoveWins) {
  StartDevices();
  QueueKeys("a");
  Frame();  // 0: keyboard only
  SDL_Joystick* first = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, kTransmitterAxes);
  SDL_JoystickSetVirtualAxis(first, 0, -16384);
  SDL_JoystickSetVirtualAxis(first, 2, -32768);
  Frame();  // 1: plugged in
  QueueKeys("4");
  Frame();  // 2: the keyboard moves the aileron on from the device's value
  Frame();  // 3: the device is unchanged and leaves it
  SDL_JoystickSetVirtualAxis(first, 0, 0);
  Frame();  // 4: the device moves it back
  Detach(first);
  Frame();  // 5: pulled out
  QueueKeys("a");
  Frame();  // 6
  SDL_Joystick* second = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3);
  SDL_JoystickSetVirtualAxis(second, 2, 32767);
  Frame();  // 7: another one plugged in
  const std::vector<std::string> trace = TraceLines();
  ASSERT_EQ(trace.size(), 8u);
  const char* step = "0x1.999999999999ap-4";  // 0.1
  EXPECT_EQ(ControlsOf(trace[0]), Controls("0x0p+0", "0x0p+0", step));
  EXPECT_EQ(ControlsOf(trace[1]), Controls("0x1p-1", "0x0p+0", "0x0p+0"));
  EXPECT_EQ(ControlsOf(trace[2]), Controls("0x1.3333333333333p-1", "0x0p+0", "0x0p+0"));
  EXPECT_EQ(ControlsOf(trace[3]), ControlsOf(trace[2]));
  EXPECT_EQ(ControlsOf(trace[4]), Controls("0x0p+0", "0x0p+0", "0x0p+0"));
  EXPECT_EQ(ControlsOf(trace[5]), ControlsOf(trace[4]));
  EXPECT_EQ(ControlsOf(trace[6]), Controls("0x0p+0", "0x0p+0", step));
  EXPECT_EQ(ControlsOf(trace[7]), Controls("0x0p+0", "0x0p+0", "0x1p+0"));
}

TEST_F(DeviceFlight, DevicesChangeNothingWhileCrashed) {
  StartDevices();
  const std::string record_path = TempPath("crash.txt");
  ASSERT_TRUE(RecorderOpen(record_path.c_str(), error_)) << error_.text;
  SDL_Joystick* transmitter = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, kTransmitterAxes);
  SDL_JoystickSetVirtualAxis(transmitter, 2, -32768);
  Frame();  // 0
  bCrash = 1;
  SDL_JoystickSetVirtualAxis(transmitter, 0, -32768);
  SDL_JoystickSetVirtualAxis(transmitter, 2, 32767);
  Frame();  // 1: ignored
  QueueKeys("i");
  Frame();  // 2: reset; the device has not moved since
  SDL_JoystickSetVirtualAxis(transmitter, 0, 32767);
  Frame();  // 3
  ASSERT_TRUE(RecorderClose(error_)) << error_.text;
  const std::vector<std::string> trace = TraceLines();
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(ControlsOf(trace[1]), Controls("0x0p+0", "0x0p+0", "0x0p+0"));
  EXPECT_EQ(ControlsOf(trace[2]), Controls("0x0p+0", "0x0p+0", "0x0p+0"));
  EXPECT_EQ(ControlsOf(trace[3]), Controls("-0x1p+0", "0x0p+0", "0x0p+0"));
  EXPECT_EQ(ReadFile(record_path),
            "0:aileron 0x0p+0\n0:elevator 0x0p+0\n0:throttle 0x0p+0\n2 i\n3:aileron -0x1p+0\n");
}

// A flight flown with a transmitter and the keyboard, replayed from its
// recording without any device, gives the same trace byte for byte.
TEST_F(DeviceFlight, ARecordedDeviceFlightReplaysIdentically) {
  StartDevices();
  const std::string record_path = TempPath("record.txt");
  ASSERT_TRUE(RecorderOpen(record_path.c_str(), error_)) << error_.text;
  SDL_Joystick* transmitter = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, kTransmitterAxes);
  for (int k = 0; k < 120; ++k) {
    // Full throttle along the ground, then a pull and a roll that the
    // keyboard trims now and then.
    SDL_JoystickSetVirtualAxis(transmitter, 2, 32767);
    if (k >= 60) SDL_JoystickSetVirtualAxis(transmitter, 1, static_cast<Sint16>(300 * (k - 60)));
    if (k >= 80) SDL_JoystickSetVirtualAxis(transmitter, 0, static_cast<Sint16>(-97 * (k - 80)));
    if (k % 25 == 24) QueueKeys(k % 50 == 24 ? "6" : "8");
    Frame();
  }
  ASSERT_TRUE(RecorderClose(error_)) << error_.text;
  const std::vector<std::string> flown = TraceLines();
  const std::string recording = ReadFile(record_path);
  for (const char* needle : {"\n0:throttle 0x1p+0\n", ":elevator ", ":aileron ", "\n24 6\n"})
    EXPECT_NE(recording.find(needle), std::string::npos) << needle;

  StartDefaultFlight();
  Error error;
  ASSERT_TRUE(InputScriptOpen(record_path.c_str(), error)) << error.text;
  ASSERT_TRUE(TraceOpen(trace_path_.c_str(), error_)) << error_.text;
  frame_ = 0;
  for (int k = 0; k < 120; ++k) Frame();
  EXPECT_EQ(TraceLines(), flown);
}

}  // namespace

namespace {

TEST(ListControllers, ShowsEachDeviceItsAxesAndItsMapping) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const int joystick_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 0, 0);
  SDL_Joystick* joystick = SDL_JoystickOpen(joystick_index);
  SDL_JoystickSetVirtualAxis(joystick, 2, -32768);
  SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 0, 0);
  testing::internal::CaptureStdout();
  const int status = ListControllers(nullptr);
  std::fflush(stdout);
  const std::string listing = testing::internal::GetCapturedStdout();
  SDL_JoystickClose(joystick);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  EXPECT_EQ(status, 0);
  for (const char* line :
       {": Virtual Joystick (joystick)\n  joystick axes (3): 0=0 1=0 2=-32768\n"
        "  mapping (default):\n    aileron axis 0 invert\n    elevator axis 1 invert\n"
        "    throttle axis 2\n",
        ": Virtual Controller (game controller)\n",
        "  controller axes: leftx=0 lefty=0 rightx=0 righty=0 lefttrigger=0 righttrigger=0\n",
        "    aileron axis rightx invert deadzone 0.1\n    elevator axis righty invert "
        "deadzone 0.1\n    throttle axis lefty invert deadzone 0.1 hold 0.5\n"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\nin:\n" << listing;
  }
}

}  // namespace
