// The link's side of a child that does not read: a fake child whose input
// pipe is always full, beside a window that may be closed meanwhile.
#include "app/link/autopilot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/link/autopilot_port.h"
#include "app/run/run.h"
#include "app/shared/run_state.h"

namespace {

// A child that has started and sends empty command lines, but whose input
// never takes a byte: every write waits its time out.
int writes = 0;
bool stopped_by_signal = false;
bool Open(const char*, Error&) { return true; }
long Read(char* buffer, size_t, int) {
  buffer[0] = '\n';
  return 1;
}
long Write(const char*, size_t, int) {
  ++writes;
  return stopped_by_signal ? kAutopilotStopped : 0;
}
int EndStatus(int) { return -1; }
void Close() {}
const AutopilotPort kFullPipe = {Open, Read, Write, EndStatus, Close};

// A window whose close button is pressed after some events were handled.
int pumps = 0;
int close_after_pumps = -1;
void Pump() { ++pumps; }
void Wait(int) {}
bool Closed() { return close_after_pumps >= 0 && pumps >= close_after_pumps; }
const DisplayPort kWindow = {nullptr, true, Pump, Wait, Closed, nullptr, nullptr};

class StalledWrite : public testing::Test {
 protected:
  void SetUp() override {
    writes = pumps = 0;
    close_after_pumps = -1;
    stopped_by_signal = false;
    SetAutopilotPort(&kFullPipe);
    run.display = &kWindow;
  }
  void TearDown() override {
    AutopilotClose(0);
    SetAutopilotPort(nullptr);
    RunReset();
  }
  // The hello line, written to a child that does not read it; the run's
  // exit status for a run otherwise ending with 0.  A failure comes with
  // its message, a stop without one.
  int SendHello(KeySource source) {
    run.key_source = source;
    Error error;
    EXPECT_TRUE(AutopilotOpen("pilot", error)) << error.text;
    const bool sent = AutopilotSayHello("wingsim", 0, true, error);
    EXPECT_TRUE(AutopilotStopRequested());
    const int status = AutopilotClose(0);
    if (status == 0) {
      EXPECT_TRUE(sent);
    } else {
      EXPECT_FALSE(sent);
      EXPECT_STREQ(error.text, "the autopilot stopped reading its input (at frame 0)");
    }
    return status;
  }
};

TEST_F(StalledWrite, WithNothingElseTheChildStoppedReadingAfterThreeSeconds) {
  EXPECT_EQ(SendHello(KeySource::kHeadless), 1);
  EXPECT_GT(writes, 100);  // 3 s in waits of 20 ms
  EXPECT_EQ(pumps, 0);
}

TEST_F(StalledWrite, TheWindowsCloseEndsTheRunAtOnce) {
  close_after_pumps = 3;
  EXPECT_EQ(SendHello(KeySource::kWindow), 0);
  EXPECT_EQ(pumps, 3);
}

TEST_F(StalledWrite, AStopSignalEndsTheRunAtOnce) {
  stopped_by_signal = true;
  EXPECT_EQ(SendHello(KeySource::kHeadless), 0);
  EXPECT_EQ(writes, 1);
}

// A child that ended without reading a line: the write of the hello line
// finds its input closed, or gets in just before it ended. Either way the
// run ends with the same message, given by the read of the first command.
bool write_finds_child_gone = false;
long ReadNothing(char*, size_t, int) { return 0; }
long WriteUnlessGone(const char*, size_t size, int) {
  return write_finds_child_gone ? -1 : static_cast<long>(size);
}
int EndedWithThree(int) { return 3; }
const AutopilotPort kEndedChild = {Open, ReadNothing, WriteUnlessGone, EndedWithThree, Close};

TEST(EndedChild, TheMessageIsTheSameWhetherTheWriteCameBeforeOrAfterTheEnd) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "write after the end" : "write before the end");
    write_finds_child_gone = gone;
    SetAutopilotPort(&kEndedChild);
    run.key_source = KeySource::kHeadless;
    Error error;
    ASSERT_TRUE(AutopilotOpen("pilot", error)) << error.text;
    EXPECT_TRUE(AutopilotSayHello("wingsim", 30, true, error)) << error.text;
    EXPECT_FALSE(AutopilotBeforeFrame(0, error));
    EXPECT_STREQ(error.text, "the autopilot ended (status 3) before frame 0 without 'quit'");
    EXPECT_EQ(AutopilotClose(0), 1);
    SetAutopilotPort(nullptr);
    RunReset();
  }
}

}  // namespace
