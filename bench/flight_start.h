// A fresh flight for the benchmarks that fly frames in process: the state
// reset, the world built from the parameters, the start-up's backups and the
// flight's own start.
#pragma once

#include "sim/control/init_flight.h"
#include "sim/control/state.h"
#include "sim/setup/init_all.h"

inline void StartFlight() {
  ResetState();
  BuildWorld();
  fBBackup = fB;
  fGBackup = fG;
  InitFlight();
}
