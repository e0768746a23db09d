#include "app/run/program.h"

#include <cstring>

#include "app/run/run.h"
#include "app/shared/error_report.h"
#include "sim/loop/main_loop.h"

const DisplayPort* ChooseDisplay(const Options& options, const Hosts& hosts) {
  if (hosts.display_count < 1) return nullptr;
  const char* wanted = options.headless ? "headless" : hosts.displays[0].name;
  for (int k = 0; k < hosts.display_count; ++k) {
    if (std::strcmp(hosts.displays[k].name, wanted) == 0) return hosts.displays[k].display;
  }
  return nullptr;
}

int RunProgram(const Options& options, const Hosts& hosts) {
  const DisplayPort* display = ChooseDisplay(options, hosts);
  if (display == nullptr) {
    ReportError("this program has no %s display", options.headless ? "headless" : "such");
    return 1;
  }
  SetSystemPort(hosts.system);
  SetDevicePort(hosts.devices);
  SetAutopilotPort(hosts.autopilot);
  SetPictureFiles(hosts.pictures);
  int status = RunOpen(options, *display);
  if (status == 0) status = SimulationExitStatus(RunSimulation(options.airplane_file));
  return RunClose(status);
}
