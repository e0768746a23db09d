// wingsim [OPTIONS] [AIRPLANE_FILE]: the desktop program.  It picks the
// hosts (the window or headless, the POSIX system, SDL's devices), runs the
// simulation in the run layer, and turns how it ended into the exit status.
// The window and the devices are a module loaded only when the run uses
// them: a headless run loads no display library.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/lessons/lesson_catalogue.h"
#include "app/pictures/png_gif_files.h"
#include "app/run/lesson_list.h"
#include "app/run/program.h"
#include "app/shared/error_report.h"
#include "app/shared/host_port.h"
#include "app/shared/options.h"
#include "host/headless/headless_display.h"
#include "host/posix/autopilot_process.h"
#include "host/posix/posix_system.h"
#include "host/posix/standard_streams.h"
#include "host/sdl2/sdl_host.h"
#include "main/sdl_host_loader.h"

namespace {

// The folder of the running program, for the data and the module installed
// beside it; empty when it cannot be found.  Found when first asked for:
// most runs need neither.
const char* ProgramFolder() {
  static const std::string folder = [] {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return std::string();
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/'));
  }();
  return folder.c_str();
}

// The window and device host, or nullptr after saying why it cannot be
// loaded and what would help.
const SdlHost* LoadSdlHostOrReport(const char* remedy) {
  Error error;
  const SdlHost* host = LoadSdlHost(ProgramFolder(), error);
  if (host == nullptr)
    ReportError("no display libraries: install libsdl2-2.0-0%s (%s)", remedy, error.text);
  return host;
}

// Devices are read in the window, and headless only when asked for; an
// answer to --help or --version needs neither.
bool UsesSdlHost(const Options& options) {
  if (options.help || options.version) return false;
  return !options.headless || options.controllers || options.controls_file != nullptr;
}

// The desktop's hosts: the POSIX machine, the autopilot as a child
// process, PNG and GIF files, and, when the run needs them, SDL's window
// and devices (loaded then).
int Fly(const Options& options, bool output_closed) {
  NamedDisplay displays[] = {{"headless", &kHeadlessDisplay}, {"headless", &kHeadlessDisplay}};
  Hosts hosts = {&kPosixSystem, nullptr, &kPosixAutopilotPort, &kPngGifFiles,
                 displays,      1,       output_closed};
  if (UsesSdlHost(options)) {
    const SdlHost* sdl = LoadSdlHostOrReport(
        options.headless ? ", or fly without --controllers and --controls" : ", or use --headless");
    if (sdl == nullptr) return 1;
    hosts.devices = sdl->devices;
    // A lesson has a row of its own.
    sdl->use_status_strip(options.no_status ? 0 : options.lesson != nullptr ? 3 : 2);
    displays[0] = {"window", sdl->window};
    hosts.display_count = 2;
  }
  // Paced in the window, the link waits on the clock rather than on the
  // other side.
  AutopilotShareOneCpu(options.headless && !options.autopilot_any_cpu);
  const int status = RunProgram(options, hosts);
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const bool output_closed = ReserveStandardStreams();
  SetProgramName(WINGSIM_PROGRAM);
  SetProgramFolderFinder(ProgramFolder);
  Options options;
  if (!ParseCommandLine(argc, argv, options)) return 2;
  const bool answer_only = options.help || options.version;
  if (options.list_controllers && !answer_only) {
    const SdlHost* sdl = LoadSdlHostOrReport("");
    return sdl != nullptr ? sdl->list_controllers(options.controls_file) : 1;
  }
  if (options.list_lessons && !answer_only) {
    const int status = ListLessons(true);
    return status != 0 ? status : FinishAnswer(output_closed);
  }
  return Fly(options, output_closed);
}
