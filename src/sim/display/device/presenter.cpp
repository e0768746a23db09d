/*
 * Keeps a pointer, not a copy, to the presenter in use; a do-nothing default stands in, so
 * GetPresenter never returns null.
 */
#include "sim/display/device/presenter.h"

namespace {

bool NullOpen() { return true; }
void NullShow(const Page&, int) {}
void NullClose() {}

const Presenter kNullPresenter = {NullOpen, NullShow, NullClose};
const Presenter* current = &kNullPresenter;

}  // namespace

void SetPresenter(const Presenter* presenter) {
  current = presenter != nullptr ? presenter : &kNullPresenter;
}
const Presenter* GetPresenter() { return current; }
