// wingsim [OPTIONS] [AIRPLANE_FILE]
#include <cstdio>

#include "control/main_loop.h"
#include "platform/console.h"
#include "platform/device_input.h"
#include "platform/messages.h"
#include "platform/options.h"
#include "platform/session.h"
#include "platform/standard_streams.h"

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
      std::printf("%s %s\n", WINGSIM_PROGRAM, WINGSIM_VERSION);
      return 0;
    case ParseOutcome::kError:
      ReportError("%s", error);
      std::fprintf(stderr, "Try '%s --help'.\n", WINGSIM_PROGRAM);
      return 2;
    // The other outcomes return directly, before SessionStart, so there is no session to finish.
    case ParseOutcome::kRun:
      break;
  }
  if (options.list_controllers) return ListControllers(options.controls_file);
  const int start_status = SessionStart(options);
  // SessionStart can fail with outputs already open, such as a trace file opened before the record
  // file failed, so a failed start also leaves through EndProgram, which closes them.
  if (start_status != 0) EndProgram(start_status);
  // SessionFinish may change this status, for example from 0 to 1 when an output was not written.
  EndProgram(RunSimulation(options.airplane_file));
}
