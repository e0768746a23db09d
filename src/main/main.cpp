// wingsim [OPTIONS] [AIRPLANE_FILE]: the desktop program.  It picks the
// hosts (the window or headless, the POSIX system, SDL's devices), runs the
// simulation in the run layer, and turns how it ended into the exit status.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/error_report.h"
#include "app/host_port.h"
#include "app/options.h"
#include "app/run_state.h"
#include "host/headless/headless_display.h"
#include "host/posix/autopilot_process.h"
#include "host/posix/posix_system.h"
#include "host/posix/standard_streams.h"
#include "host/sdl2/joysticks.h"
#include "host/sdl2/window.h"
#include "host/sdl2/window_display.h"
#include "sim/control/main_loop.h"

namespace {

int Fly(const Options& options) {
  SetSystemPort(&kPosixSystem);
  SetAutopilotPort(&kPosixAutopilotPort);
  SetDevicePort(&kSdlDevices);
  WindowUseStatusStrip(!options.no_status);
  int status = RunStart(options, options.headless ? kHeadlessDisplay : kWindowDisplay);
  if (status == 0) status = SimulationExitStatus(RunSimulation(options.airplane_file));
  status = RunFinish(status);
  std::fflush(stdout);
  return status;
}

// --help and --version have nothing to do but write their text: when it
// could not be written, that is an error.
int FinishStandardOutput(bool output_closed) {
  int error = 0;
  if (output_closed) {
    error = EBADF;
  } else if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    error = errno;
  }
  if (error == 0) return 0;
  ReportError("error writing to standard output: %s", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool output_closed = ReserveStandardStreams();
  SetProgramName(WINGSIM_PROGRAM);
  Options options;
  char error[512];
  switch (ParseOptions(argc, argv, options, error, sizeof error)) {
    case ParseOutcome::kHelp:
      PrintUsage(WINGSIM_PROGRAM);
      return FinishStandardOutput(output_closed);
    case ParseOutcome::kVersion:
      std::printf("%s %s (%s)\n", WINGSIM_PROGRAM, WINGSIM_VERSION, ProgramKind());
      return FinishStandardOutput(output_closed);
    case ParseOutcome::kError:
      ReportError("%s", error);
      std::fprintf(stderr, "Try '%s --help'.\n", WINGSIM_PROGRAM);
      return 2;
    case ParseOutcome::kRun:
      break;
  }
  if (options.list_controllers) return ListControllers(options.controls_file);
  return Fly(options);
}
