// wingsim [OPTIONS] [AIRPLANE_FILE]: the desktop program.  It picks the
// hosts (the window or headless, the POSIX system, SDL's devices), runs the
// simulation in the run layer, and turns how it ended into the exit status.
#include <cstdio>

#include "app/error_report.h"
#include "app/host_port.h"
#include "app/options.h"
#include "app/run_state.h"
#include "host/headless/headless_display.h"
#include "host/posix/posix_system.h"
#include "host/posix/standard_streams.h"
#include "host/sdl2/joysticks.h"
#include "host/sdl2/window_display.h"
#include "sim/control/main_loop.h"

namespace {

// What --version says besides the name and version.
constexpr const char* kProgramKind =
    WINGSIM_SOFT_FLOAT ? "software floating point" : "hardware floating point";

int Fly(const Options& options) {
  SetSystemPort(&kPosixSystem);
  SetDevicePort(&kSdlDevices);
  int status = RunStart(options, options.headless ? kHeadlessDisplay : kWindowDisplay);
  if (status == 0) status = SimulationExitStatus(RunSimulation(options.airplane_file));
  status = RunFinish(status);
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  ReserveStandardStreams();
  SetProgramName(WINGSIM_PROGRAM);
  Options options;
  char error[512];
  switch (ParseOptions(argc, argv, options, error, sizeof error)) {
    case ParseOutcome::kHelp:
      PrintUsage(WINGSIM_PROGRAM);
      return 0;
    case ParseOutcome::kVersion:
      std::printf("%s %s (%s)\n", WINGSIM_PROGRAM, WINGSIM_VERSION, kProgramKind);
      return 0;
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
