#include "control/main_loop.h"

#include "control/host.h"
#include "control/init_flight.h"
#include "control/keyboard_controls.h"
#include "control/state.h"
#include "display/device/graphics.h"
#include "display/intro_screen.h"
#include "display/update_screen.h"
#include "flight/move_airplane.h"
#include "setup/init_all.h"

int RunSimulation(const char* airplane_file) {
  InitAll(airplane_file);
  ShowIntroScreen();
  InitFlight();
  // One pass is one simulation step and one drawn frame.  The quit test
  // comes last, so the frame that read the quit key is still moved and drawn.
  int32_t frame = 0;
  do {
    HostBeforeFrame(frame);
    ReadKeyboardControls();
    HostBeforeFlightStep(frame);
    MoveAirplane();
    UpdateScreen();
    HostAfterFrame(frame);
    ++frame;
  } while (!bQuit && !HostStopRequested());
  restorecrtmode();
  return 0;
}
