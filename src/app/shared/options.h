// The command line: options and the airplane file, parsed into a plain
// struct before anything runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/shared/error.h"

struct Options {
  bool headless = false;
  int32_t frames = 0;  // end after this many frames; 0: no limit
  int fps = 30;        // window frame rate; 0: unpaced
  const char* input_file = nullptr;
  const char* replay_file = nullptr;  // replayed in the window, steered live
  const char* record_file = nullptr;
  const char* trace_file = nullptr;
  const char* screenshot_file = nullptr;
  const char* capture_dir = nullptr;
  const char* gif_file = nullptr;       // the flight as an animated GIF
  bool controllers = false;             // read joysticks also when headless
  const char* controls_file = nullptr;  // the device mapping file
  bool list_controllers = false;        // list the devices and end
  const char* autopilot = nullptr;      // the autopilot's shell command
  bool autopilot_any_cpu = false;       // headless, not pinned to one CPU with it
  const char* status_file = nullptr;    // the status line, one line per frame
  bool no_status = false;               // the window shows no status strip
  bool auto_zoom = false;               // the run types the zoom keys itself
  bool list_lessons = false;            // list the lessons and end
  const char* lesson = nullptr;         // a lesson's number, or a lesson file
  const char* instructor = nullptr;     // the instructor's shell command
  const char* airplane_file = nullptr;  // first non-option argument
  // --help or --version: the program only answers (see RunProgram).
  bool help = false;
  bool version = false;
};

enum class ParseOutcome { kRun, kHelp, kVersion, kError };

constexpr int kMaxFps = 1000;

// Fills options from argv (on kHelp and kVersion, also options.help or
// options.version).  On kError, error holds one line naming the offending
// option (no line feed).
ParseOutcome ParseOptions(int argc, char** argv, Options& options, Error& error);

// What this build is: "software floating point" or "hardware floating
// point", as --version says.
const char* ProgramKind();

// The --help text for a program of that name.
void PrintUsage(const char* program);
