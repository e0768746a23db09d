/*
 * Keeps the presenter in use, headless until replaced. Only the pointer is stored, so the
 * presenter must outlive its use.
 */
#include "platform/presenter.h"

namespace {

bool HeadlessOpen() { return true; }
void HeadlessShow(const Page&, int) {}
void HeadlessClose() {}

const Presenter* current = &kHeadlessPresenter;

}  // namespace

const Presenter kHeadlessPresenter = {HeadlessOpen, HeadlessShow, HeadlessClose};

void SetPresenter(const Presenter* presenter) { current = presenter; }
const Presenter* GetPresenter() { return current; }
