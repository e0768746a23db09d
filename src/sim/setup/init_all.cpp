/*
 * Runs start-up in a fixed order and returns at the first failure: parameters, the world built
 * from them, graphics, then the backups of fB and fG.
 */
#include "sim/setup/init_all.h"

#include "numeric/constants.h"
#include "sim/control/init_flight.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/setup/console_output.h"
#include "sim/setup/read_params.h"
#include "sim/setup/world_geometry.h"

void BuildWorld() {
  for (int k = 0; k < kAirplanePoints; ++k) pAirplane[k] = kModelPoints[k];
  for (int k = 0; k < kBoxPoints; ++k) pBox[k] = kSceneryPoints[k];
  UpdateBoxWidths();
  // Needs the final fD, so BuildWorld has to come after ReadParams.
  vGravityVector = Vector3{kZeroF32, kZeroF32, ToF32(kMinusOne * fD)};
}

StartUp InitAll(const char* name) {
  StartUp start;
  start.params = ReadParams(name);
  if (start.params.outcome != ParamsOutcome::kRead) return start;
  BuildWorld();

  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  if (graphresult() != 0) {
    // Without graphics nothing can be flown: a failure, not a normal end.
    ConsoleWrite("Could not initialize graphics!\n");
    start.graphics_on = false;
    return start;
  }
  // Reached only with parameters read and graphics on, so the backups hold the starting values.
  fBBackup = fB;
  fGBackup = fG;
  return start;
}
