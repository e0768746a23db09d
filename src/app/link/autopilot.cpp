#include "app/link/autopilot.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/input/control_input.h"
#include "app/input/key_queue.h"
#include "app/link/autopilot_command.h"
#include "app/link/autopilot_port.h"
#include "app/output/trace_writer.h"
#include "app/shared/run_state.h"
#include "numeric/hexfloat.h"
#include "sim/control/state.h"

namespace {

const AutopilotPort* port = nullptr;
bool started = false;
bool quit_sent = false;  // after quit nothing more is read, and write errors are no failure
bool quit_queued = false;
bool held = false;
bool stop_requested = false;
int failure_status = 0;  // the run's exit status once the link failed
int line_number = 0;
AutopilotCommand command;

// The child's output, split into lines; nothing is allocated per frame.
constexpr size_t kLineMax = 4096;
// The window's events are handled this often while the child thinks.
constexpr int kWindowSliceMs = 20;
// How long a child whose output ended may take to end, for its status.
constexpr int kEndWaitMs = 200;
// A child that leaves a full pipe unread this long has stopped reading.
constexpr int kStalledWriteMs = 3000;
// While a write waits for room, stop signals and the window are looked at
// this often.
constexpr int kWriteSliceMs = 20;
char input[kLineMax];
size_t input_start = 0, input_end = 0;

// The link failed: the run ends after the frame it happened in, with
// status.
[[gnu::format(printf, 3, 4)]] bool FailLink(Error& error, int status, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FailV(error, format, arguments);
  va_end(arguments);
  if (failure_status == 0) failure_status = status;
  return false;
}

// The child's output ended: it ended, or closed its output.
bool FailEnded(int32_t frame, Error& error) {
  const int status = port->end_status(kEndWaitMs);
  if (status < 0)
    return FailLink(error, 1, "the autopilot closed its output before frame %d without 'quit'",
                    frame);
  return FailLink(error, 1, "the autopilot ended (status %d) before frame %d without 'quit'",
                  status, frame);
}

// A write to the child failed: it ended, or no longer reads. A child that
// ended is reported by the next read of its output, as when it ends just
// after the write: which of the two comes first is the machine's timing,
// and the same flight must end with the same message.
bool FailUnread(int32_t frame, Error& error) {
  if (port->end_status(kEndWaitMs) >= 0) return true;
  return FailLink(error, 1, "the autopilot stopped reading its input (at frame %d)", frame);
}

// Writes all of data to the child, unless it stopped reading or a stop
// signal or the window's close came first.
enum class Sent { kAll, kUnread, kStopped };
Sent Send(const char* data, size_t size) {
  const bool window = run.key_source == KeySource::kWindow;
  int stalled_ms = 0;
  while (size > 0) {
    const long count = port->write(data, size, kWriteSliceMs);
    if (count == kAutopilotStopped) return Sent::kStopped;
    if (count < 0) return Sent::kUnread;
    if (count > 0) {
      data += count;
      size -= static_cast<size_t>(count);
      stalled_ms = 0;
      continue;
    }
    stalled_ms += kWriteSliceMs;
    if (stalled_ms >= kStalledWriteMs) return Sent::kUnread;
    if (window) {
      run.display->pump_events();
      if (run.display->close_requested()) return Sent::kStopped;
    }
  }
  return Sent::kAll;
}

// A write that did not get through ends the run: a stop with its own
// status, or the child's failure (no longer one once it sent quit): false
// then, with the reason.
bool EndUnlessSent(Sent sent, int32_t frame, Error& error) {
  if (sent == Sent::kStopped) stop_requested = true;
  return sent != Sent::kUnread || quit_sent || FailUnread(frame, error);
}

// Moves a partial line to the front and reads more behind it.
enum class Fill { kMore, kEnd, kStopped };
Fill FillInput() {
  if (input_start > 0) {
    std::memmove(input, input + input_start, input_end - input_start);
    input_end -= input_start;
    input_start = 0;
  }
  if (input_end == kLineMax) return Fill::kMore;  // full: the caller reports the long line
  // Headless the wait is the child's alone; the window keeps handling its
  // events meanwhile, so it can be closed while the autopilot thinks.
  const bool window = run.key_source == KeySource::kWindow;
  long count = kAutopilotReadTimedOut;
  while (count == kAutopilotReadTimedOut) {
    count = port->read(input + input_end, kLineMax - input_end, window ? kWindowSliceMs : -1);
    if (count != kAutopilotReadTimedOut) break;
    run.display->pump_events();
    if (run.display->close_requested()) return Fill::kStopped;
  }
  if (count == kAutopilotStopped) return Fill::kStopped;
  if (count <= 0) return Fill::kEnd;
  input_end += static_cast<size_t>(count);
  return Fill::kMore;
}

// The next line without its line feed; false when the child ended first
// (with the reason) or a stop signal came.
bool ReadLine(int32_t frame, const char*& begin, const char*& end, Error& error) {
  size_t scanned = input_start;
  for (;;) {
    const void* feed = std::memchr(input + scanned, '\n', input_end - scanned);
    if (feed != nullptr) {
      begin = input + input_start;
      end = static_cast<const char*>(feed);
      input_start = static_cast<size_t>(end - input) + 1;
      ++line_number;
      return true;
    }
    if (input_start == 0 && input_end == kLineMax)
      return FailLink(error, 2, "autopilot:%d: line too long", line_number + 1);
    scanned = input_end - input_start;
    const Fill fill = FillInput();
    if (fill == Fill::kStopped) {
      stop_requested = true;
      return false;
    }
    if (fill == Fill::kEnd) return FailEnded(frame, error);
  }
}

bool WriteHello(const char* program, int fps, Error& error) {
  static const char* const kNames[] = {"thrust",  "drag",     "lift", "gravity",
                                       "aileron", "elevator", "zoom"};
  const F64 values[] = {fA, fB, fC, fD, fE, fF, fG};
  char line[1024];
  int length = std::snprintf(line, sizeof line,
                             "{\"wingsim\":\"%s\",\"program\":\"%s\",\"fps\":%d,\"airplane\":{",
                             WINGSIM_VERSION, program, fps);
  for (int k = 0; k < 7; ++k) {
    length +=
        std::snprintf(line + length, sizeof line - length, "%s\"%s\":\"", k ? "," : "", kNames[k]);
    length += FormatHexDouble(values[k].ToBits(), line + length);
    line[length++] = '"';
  }
  length += std::snprintf(line + length, sizeof line - length, "}}\n");
  return EndUnlessSent(Send(line, static_cast<size_t>(length)), 0, error);
}

// Quit is the quit key, typed after the keys before it; a full queue takes
// it a frame later.
void QueueQuit() { quit_queued = quit_queued || KeyQueuePush('q'); }

}  // namespace

void SetAutopilotPort(const AutopilotPort* chosen) { port = chosen; }

bool AutopilotOpen(const char* command_text, Error& error) {
  started = false;
  quit_sent = false;
  quit_queued = false;
  held = false;
  stop_requested = false;
  failure_status = 0;
  line_number = 0;
  input_start = input_end = 0;
  if (port == nullptr) return Fail(error, "cannot start the autopilot: no process support");
  Error reason;
  if (!port->open(command_text, reason))
    return Fail(error, "cannot start the autopilot: %s", reason.text);
  started = true;
  return true;
}

bool AutopilotActive() { return started; }

bool AutopilotSayHello(const char* program, int fps, bool pass_intro, Error& error) {
  if (!started) return true;
  const bool sent = WriteHello(program, fps, error);
  if (pass_intro) KeyQueuePush(' ');
  return sent;
}

void AutopilotSetHeld(bool is_held) { held = is_held; }

bool AutopilotBeforeFrame(int32_t frame, Error& error) {
  command = AutopilotCommand{};
  if (!started || failure_status != 0) return true;
  if (quit_sent) {
    QueueQuit();
    return true;
  }
  const char *begin = nullptr, *end = nullptr;
  // A stop signal is no failure.
  if (!ReadLine(frame, begin, end, error)) return failure_status == 0;
  if (!ParseAutopilotCommand(begin, end, line_number, command, error)) {
    failure_status = 2;
    command = AutopilotCommand{};
    return false;
  }
  if (held) {
    // An instructor that quits while the student flies leaves the flight
    // to the student: nothing more is read from it.
    if (command.quit) quit_sent = quit_queued = true;
    command = AutopilotCommand{};
    return true;
  }
  for (int k = 0; k < command.key_count; ++k) KeyQueuePush(command.keys[k]);
  if (command.quit) {
    quit_sent = true;
    QueueQuit();
  }
  return true;
}

void AutopilotBeforeFlightStep(int32_t frame) {
  if (held) return;
  for (int k = 0; k < command.move_count; ++k)
    MoveControl(command.moves[k].control, command.moves[k].value, frame);
}

bool AutopilotAfterFrame(int32_t frame, int key, Error& error) {
  if (!started || failure_status != 0) return true;
  static char line[kTraceLineMax];
  const int length = FormatTraceLine(frame, key, line);
  return EndUnlessSent(Send(line, static_cast<size_t>(length)), frame, error);
}

bool AutopilotStopRequested() { return stop_requested || failure_status != 0; }

int AutopilotClose(int status) {
  if (!started) return status;
  started = false;
  port->close();
  // The next run (tests run several) starts with no stop pending.
  const int link_status = failure_status;
  failure_status = 0;
  stop_requested = false;
  return link_status != 0 ? link_status : status;
}

const FrameOutput kAutopilotLines = {nullptr, AutopilotAfterFrame, nullptr};
