// The page as the machine the program runs on.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>

#include "host/web/web_bridge.h"
#include "host/web/web_hosts.h"

namespace {

constexpr double kNanosecondsPerMillisecond = 1e6;

// A scripted run has its answer at hand; a flight on the page asks the
// user, and the program waits for the answer.
int TerminalReadKey() {
  const int key = WebTerminalKey();
  return key == kWebAskInPage ? WebAskTerminalKey() : key;
}

bool TerminalKeyWaiting() { return WebTerminalKeyWaiting(); }

int64_t MonotonicNanoseconds() {
  return static_cast<int64_t>(emscripten_get_now() * kNanosecondsPerMillisecond);
}

// While the program sleeps the page may download what it wrote so far:
// the frames ended are handed over first.
void SleepUntil(int64_t deadline_ns) {
  WebFlushOutputs();
  WebSleepUntil(static_cast<double>(deadline_ns) / kNanosecondsPerMillisecond);
}

void WatchStopRequests() {}

// A page has no signals: its stop button closes the screen instead.  A
// scripted run, which never waits, gives the browser control now and then
// here (asked about once a frame) so the tab stays alive, and ends as a
// terminated program when the page stops it.
//
// Reading the page's clock costs about as much as a frame of flight, so
// the page is asked only every kCallsPerClockRead calls: a few dozen
// frames, well under a millisecond, against the tens of milliseconds
// between yields.  The page can stop a run only while it has control
// (before the first frame or during a yield), so whether it did is asked
// at the same time and kept.
constexpr int kCallsPerClockRead = 32;

int StopSignal() {
  static int calls_until_clock_read = 0;
  static bool stopped = false;
  if (calls_until_clock_read == 0) {
    calls_until_clock_read = kCallsPerClockRead;
    if (WebYieldDue()) WebYield();
    stopped = WebRunStopped();
  }
  --calls_until_clock_read;
  return stopped ? kWebStopSignal : 0;
}
int StopExitStatus(int) { return kWebStoppedStatus; }

// The in-memory file system takes files anywhere.
int DirectoryWriteError(const char*) { return 0; }
int FileWriteError(const char*) { return 0; }
// The page keeps its lessons' progress itself.
int MakeDirectories(const char*) { return ENOSYS; }
// The page runs no helper threads.
void NoThreadSignals() {}

}  // namespace

const SystemPort kWebSystem = {
    TerminalReadKey,   TerminalKeyWaiting, MonotonicNanoseconds, SleepUntil,
    WatchStopRequests, StopSignal,         StopExitStatus,       DirectoryWriteError,
    FileWriteError,    MakeDirectories,    NoThreadSignals,
};
