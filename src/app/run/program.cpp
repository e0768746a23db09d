/*
 * Turns parsed options and a set of hosts into an exit status. Help and version answers return
 * before any port is set; otherwise a display is chosen, the ports are connected, and the run is
 * opened, flown and closed.
 */
#include "app/run/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/run/run.h"
#include "app/shared/error_report.h"
#include "sim/loop/main_loop.h"

bool ParseCommandLine(int argc, char** argv, Options& options) {
  Error error;
  if (ParseOptions(argc, argv, options, error) != ParseOutcome::kError) return true;
  ReportError(error);
  std::fprintf(stderr, "Try '%s --help'.\n", ProgramName());
  return false;
}

const DisplayPort* ChooseDisplay(const Options& options, const Hosts& hosts) {
  if (hosts.display_count < 1) return nullptr;
  // Without --headless the wanted name is the first display's own, so the loop matches at index 0.
  const char* wanted = options.headless ? "headless" : hosts.displays[0].name;
  for (int k = 0; k < hosts.display_count; ++k) {
    if (std::strcmp(hosts.displays[k].name, wanted) == 0) return hosts.displays[k].display;
  }
  return nullptr;
}

int FinishAnswer(bool standard_output_closed) {
  int error = 0;
  if (standard_output_closed) {
    // The flag alone decides here, with no flush to set errno, so strerror is given EBADF.
    error = EBADF;
  } else if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    error = errno;
  }
  if (error == 0) return 0;
  ReportError("error writing to standard output: %s", std::strerror(error));
  return 1;
}

int RunProgram(const Options& options, const Hosts& hosts) {
  // --help and --version have nothing to do but write their text.
  if (options.help || options.version) {
    if (options.help) {
      PrintUsage(ProgramName());
    } else {
      std::printf("%s %s (%s)\n", ProgramName(), WINGSIM_VERSION, ProgramKind());
    }
    return FinishAnswer(hosts.standard_output_closed);
  }
  const DisplayPort* display = ChooseDisplay(options, hosts);
  if (display == nullptr) {
    ReportError("this program has no %s display", options.headless ? "headless" : "such");
    return 1;
  }
  // The ports come before RunOpen, which already checks pictures, watches for stop requests and
  // opens devices through them.
  SetSystemPort(hosts.system);
  SetDevicePort(hosts.devices);
  SetAutopilotPort(hosts.autopilot);
  SetPictureFiles(hosts.pictures);
  int status = RunOpen(options, *display);
  // A failed RunOpen skips the flight, but RunClose still runs and can turn a 0 into a failure.
  if (status == 0) status = SimulationExitStatus(RunSimulation(options.airplane_file));
  return RunClose(status);
}
