/*
 * Start-up runs in a fixed order: parameters first, since BuildWorld derives the box widths from
 * fG and gravity from fD, then graphics, then the backups.
 */
#include "setup/init_all.h"

#include "control/init_flight.h"
#include "control/state.h"
#include "display/device/graphics.h"
#include "numeric/constants.h"
#include "platform/console.h"
#include "setup/read_params.h"
#include "setup/world_geometry.h"

void BuildWorld() {
  for (int k = 0; k < kAirplanePoints; ++k) pAirplane[k] = kModelPoints[k];
  for (int k = 0; k < kBoxPoints; ++k) pBox[k] = kSceneryPoints[k];
  UpdateBoxWidths();
  vGravityVector = Vector3{kZeroF32, kZeroF32, ToF32(kMinusOne * fD)};
}

void InitAll(const char* name) {
  ReadParams(name);
  BuildWorld();

  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  if (graphresult() != 0) {
    // Without graphics nothing can be flown: a failure, not a normal end.
    ConsoleWrite("Could not initialize graphics!\n");
    EndProgram(1);
  }
  // InitFlight restores fB and fG from these, so they are taken before any key can change the
  // zoom.
  fBBackup = fB;
  fGBackup = fG;
}
