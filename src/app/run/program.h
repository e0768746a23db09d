// The front door of a program: the hosts it is made of, and one run of the
// simulation with them.  Each program's main parses the command line,
// names its hosts and calls RunProgram.
#pragma once

#include "app/link/autopilot_port.h"
#include "app/output/picture_files.h"
#include "app/shared/host_port.h"
#include "app/shared/options.h"

// A display a program offers, by name ("headless", "window", "page").
struct NamedDisplay {
  const char* name;
  const DisplayPort* display;
};

// What a program's hosts provide.  A null port is the run layer's quiet
// default (no autopilot child, no devices, no picture files).
struct Hosts {
  const SystemPort* system;
  const DevicePort* devices;
  const AutopilotPort* autopilot;
  const PictureFiles* pictures;
  // The first is the program's own display; --headless asks for the one
  // named "headless".
  const NamedDisplay* displays;
  int display_count;
  // Standard output was closed when the program started (what is written
  // to it is lost: an answer that cannot be given is an error).
  bool standard_output_closed;
};

// Parses the command line into options; on a mistake says what it is and
// how to get help, and returns false (the program then ends with status 2).
bool ParseCommandLine(int argc, char** argv, Options& options);
// The display the options ask for among the hosts', by name; nullptr when
// the program has none of that name.
const DisplayPort* ChooseDisplay(const Options& options, const Hosts& hosts);
// Connects the hosts, runs the simulation and finishes the run; with
// --help or --version only writes the answer.  Returns the exit status.
int RunProgram(const Options& options, const Hosts& hosts);
// After an answer on standard output (--help, --version, a listing): 0, or
// 1 after saying it could not be written.
int FinishAnswer(bool standard_output_closed);
