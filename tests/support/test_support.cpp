/*
 * Implements the same helpers on the whole run layer. FreshStart clears the simulation, the
 * graphics and the previous run before it opens a new headless one; StartDefaultFlight builds the
 * world and a flight on top of that, and RunFrame then steps it.
 */
#include "support/test_support.h"

#include "app/input/key_queue.h"
#include "app/output/picture_files.h"
#include "app/pictures/png_gif_files.h"
#include "app/run/run.h"
#include "app/shared/options.h"
#include "host/headless/headless_display.h"
#include "host/posix/stop_signal.h"
#include "sim/control/init_flight.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "sim/setup/init_all.h"

void FreshStart() {
  ResetState();
  ResetGraphics();
  RunReset();
  ClearStopSignal();
  SetPictureFiles(&kPngGifFiles);
  Options headless;
  headless.headless = true;
  RunOpen(headless, kHeadlessDisplay);
}

void StartDefaultFlight() {
  FreshStart();
  BuildWorld();
  // InitAll is not called here, so the backups are filled by hand.
  fBBackup = fB;
  fGBackup = fG;
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  setbkcolor(LIGHTGRAY);
  cleardevice();
  InitFlight();
}

void QueueKeys(const std::string& keys) {
  for (char c : keys) KeyQueuePush(static_cast<uint8_t>(c));
}

void RunFrame() {
  ReadKeyboardControls();
  MoveAirplane();
  UpdateScreen();
}
