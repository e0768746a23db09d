// wingsim [OPTIONS] [AIRPLANE_FILE]: the desktop program.  It picks the
// hosts (the window or headless, the POSIX system, SDL's devices), runs the
// simulation in the run layer, and turns how it ended into the exit status.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/lessons/lesson_catalogue.h"
#include "app/pictures/png_gif_files.h"
#include "app/run/program.h"
#include "app/shared/error_report.h"
#include "app/shared/host_port.h"
#include "app/shared/options.h"
#include "host/headless/headless_display.h"
#include "host/posix/autopilot_process.h"
#include "host/posix/posix_system.h"
#include "host/posix/standard_streams.h"
#include "host/sdl2/joysticks.h"
#include "host/sdl2/window.h"
#include "host/sdl2/window_display.h"

namespace {

// The folder of the running program, for the data installed beside it.
void FindProgramFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  const std::string program(path, static_cast<size_t>(length));
  SetProgramFolder(program.substr(0, program.rfind('/')).c_str());
}

// The desktop's hosts: the POSIX machine, SDL's window and devices, the
// autopilot as a child process, PNG and GIF files.
const NamedDisplay kDesktopDisplays[] = {{"window", &kWindowDisplay},
                                         {"headless", &kHeadlessDisplay}};
const Hosts kDesktopHosts = {&kPosixSystem, &kSdlDevices,     &kPosixAutopilotPort,
                             &kPngGifFiles, kDesktopDisplays, 2};

int Fly(const Options& options) {
  // A lesson has a row of its own.
  WindowUseStatusStrip(options.no_status ? 0 : options.lesson != nullptr ? 3 : 2);
  const int status = RunProgram(options, kDesktopHosts);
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
  FindProgramFolder();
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
  if (options.list_lessons) {
    const int status = ListLessons(true);
    return status != 0 ? status : FinishStandardOutput(output_closed);
  }
  return Fly(options);
}
