// The headless presenter: graphics always opens and the pictures stay in
// the device's pages in memory.
#pragma once

#include "sim/display/device/presenter.h"

extern const Presenter kHeadlessPresenter;
