// What the run layer needs from the machine it runs on.  Hosts fill these
// in and main registers them; the run layer includes no platform header.
// Unset, each port behaves as a quiet machine with no terminal, no window,
// no devices and a clock that stands still (for tests of the run layer).
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/shared/error.h"
#include "sim/display/device/presenter.h"

struct StatusLine;
struct DeviceMapping;  // app/input/control_mapping.h

// The machine the program runs on: its terminal, clock and stop requests.
struct SystemPort {
  // One key from the terminal without echo (one byte when standard input is
  // not a terminal); -1 at end of input.
  int (*terminal_read_key)();
  bool (*terminal_key_waiting)();  // never waits
  int64_t (*monotonic_ns)();
  // Sleeps until the monotonic clock reaches deadline_ns; returns early
  // when a stop is requested.
  void (*sleep_until)(int64_t deadline_ns);
  // Makes the stop requests (signals) heard; the run then ends cleanly.
  void (*watch_stop_requests)();
  // The signal that asked the program to stop, or 0; and the exit status a
  // run ended by it has.
  int (*stop_signal)();
  int (*stop_exit_status)(int signal_number);
  // 0 when files can be made in the directory at path, else an errno value.
  int (*directory_write_error)(const char* path);
  // 0 when the existing file at path may be written, else an errno value.
  int (*file_write_error)(const char* path);
  // Makes the directory at path and the ones above it that are missing; 0
  // when it exists afterwards, else an errno value.
  int (*make_directories)(const char* path);
  // Called first by a helper thread (the GIF encoders): stop requests are
  // then delivered to the frame thread, whose waits they must end, and the
  // helper runs on any CPU also when the frame thread is pinned beside its
  // autopilot.
  void (*start_helper_thread)();
};

// Where the pictures go and, for a window, where its events come from.
struct DisplayPort {
  const Presenter* presenter;
  bool has_window;  // keys come from the window's events
  // Handles the waiting events (keys into the key queue).
  void (*pump_events)();
  // Waits up to timeout_ms for an event, then handles all waiting ones.
  void (*wait_events)(int timeout_ms);
  bool (*close_requested)();
  // Names the window (UTF-8); nullptr where there is none.
  void (*set_title)(const char* title);
  // Shows the status line beside the picture, called when its text
  // changed; nullptr where there is no place for it.
  void (*show_status)(const StatusLine& status);
};

// Joysticks and game controllers, read once a frame.
struct DevicePort {
  // mapping: the mapping file's, for every device; nullptr for the defaults
  // by kind.  False with the reason in error.
  bool (*open)(const DeviceMapping* mapping, Error& error);
  // Opens new devices, drops removed ones, moves the controls they map.
  void (*read_frame)(int32_t frame);
  void (*close)();  // nothing when not open
};

// nullptr: the quiet default of each.
void SetSystemPort(const SystemPort* port);
void SetDevicePort(const DevicePort* port);
const SystemPort& System();
const DevicePort& Devices();
