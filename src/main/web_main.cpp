// wingsim [OPTIONS] [AIRPLANE_FILE] in a browser page: the same command
// line as the desktop program, on the web host (the page's canvas, keys,
// gamepads and clock), or headless for scripted runs.
#include <cstdio>
#include <cstdlib>

#include "app/run/program.h"
#include "app/shared/error_report.h"
#include "app/shared/host_port.h"
#include "app/shared/options.h"
#include "host/headless/headless_display.h"
#include "host/web/web_hosts.h"

namespace {

// The page's hosts: its clock and question, its canvas and keys, its
// gamepads; no autopilot child and no picture files.
const NamedDisplay kPageDisplays[] = {{"page", &kWebDisplay}, {"headless", &kHeadlessDisplay}};
const Hosts kPageHosts = {&kWebSystem, &kWebDevices, nullptr, &kPageNoPictureFiles, kPageDisplays,
                          2,           false};

int Run(int argc, char** argv) {
  Options options;
  if (!ParseCommandLine(argc, argv, options)) return 2;
  const bool answer_only = options.help || options.version;
  if (options.list_controllers && !answer_only) {
    ReportError("the page lists its gamepads itself: --list-controllers is not available here");
    return 1;
  }
  if (options.list_lessons && !answer_only) {
    ReportError(
        "the page lists its lessons itself (the Lesson menu): --lessons is not available here");
    return 1;
  }
  return RunProgram(options, kPageHosts);
}

}  // namespace

// The page learns the end from exit: a main that waited for the browser
// has returned to it long before.
int main(int argc, char** argv) {
  SetProgramName(WINGSIM_PROGRAM);
  const int status = Run(argc, argv);
  WebReportFinalPicture();
  std::fflush(nullptr);
  std::exit(status);
}
