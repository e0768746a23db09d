#include "sim/loop/main_loop.h"

#include "sim/control/frame_hooks.h"
#include "sim/control/init_flight.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/intro_screen.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "sim/setup/init_all.h"

SimulationResult RunSimulation(const char* airplane_file) {
  SimulationResult result;
  result.start_up = InitAll(airplane_file);
  if (!result.start_up.Succeeded()) {
    result.end = RunEnd::kStartUpFailed;
    return result;
  }
  if (!ShowIntroScreen()) {
    result.end = RunEnd::kInputEnded;
    return result;
  }
  InitFlight();
  const FrameHooks& hooks = GetFrameHooks();
  // One pass is one simulation step and one drawn frame.  The quit test
  // comes last, so the frame that read the quit key is still moved and drawn.
  int32_t frame = 0;
  do {
    frame = hooks.before_frame(frame);
    ReadKeyboardControls();
    hooks.before_flight_step(frame);
    MoveAirplane();
    UpdateScreen();
    hooks.after_frame(frame);
    ++frame;
  } while (!bQuit && !hooks.stop_requested());
  restorecrtmode();
  return result;
}
