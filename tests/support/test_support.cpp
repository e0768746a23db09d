#include "support/test_support.h"

#include "control/state.h"
#include "display/device/graphics.h"
#include "platform/key_queue.h"
#include "platform/presenter.h"

void FreshStart() {
  ResetState();
  ResetGraphics();
  KeyQueueClear();
  SetPresenter(&kHeadlessPresenter);
}

void QueueKeys(const std::string& keys) {
  for (char c : keys) KeyQueuePush(static_cast<uint8_t>(c));
}
