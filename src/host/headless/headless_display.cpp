/*
 * Builds a display port from the headless presenter and event functions that return at once and
 * never report a close.
 */
#include "host/headless/headless_display.h"

#include "host/headless/headless_presenter.h"

namespace {

void NoEvents() {}
void NoEventsToWait(int) {}
bool NeverClosed() { return false; }

}  // namespace

const DisplayPort kHeadlessDisplay = {&kHeadlessPresenter, false,   NoEvents, NoEventsToWait,
                                      NeverClosed,         nullptr, nullptr};
