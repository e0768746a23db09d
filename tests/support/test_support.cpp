#include "support/test_support.h"

#include "control/init_flight.h"
#include "control/keyboard_controls.h"
#include "control/state.h"
#include "display/device/graphics.h"
#include "display/update_screen.h"
#include "flight/move_airplane.h"
#include "platform/key_queue.h"
#include "platform/options.h"
#include "platform/session.h"
#include "setup/init_all.h"

void FreshStart() {
  ResetState();
  ResetGraphics();
  SessionReset();
  Options headless;
  headless.headless = true;
  SessionStart(headless);
}

void StartDefaultFlight() {
  FreshStart();
  BuildWorld();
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
