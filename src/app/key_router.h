// The keyboard of the simulation, routed to where keys come from now: the
// terminal before graphics is on, the window's key queue, or the scripted
// keys when headless.
#pragma once

#include "sim/control/key_input.h"

extern const KeyInput kRoutedKeys;
