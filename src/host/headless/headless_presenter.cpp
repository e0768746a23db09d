/*
 * Supplies a presenter whose open always succeeds and whose show and close do nothing.
 */
#include "host/headless/headless_presenter.h"

namespace {

bool HeadlessOpen() { return true; }
void HeadlessShow(const Page&, int) {}
void HeadlessClose() {}

}  // namespace

const Presenter kHeadlessPresenter = {HeadlessOpen, HeadlessShow, HeadlessClose};
