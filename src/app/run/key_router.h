// The keyboard of the simulation, routed to where keys come from now: the
// terminal before graphics is on, the window's key queue, or the scripted
// keys when headless.
#pragma once

#include <cstdint>

#include "app/run/run_outcome.h"
#include "sim/control/key_input.h"

extern const KeyInput kRoutedKeys;
// Why the key input last gave no key; kNone again after KeyRouterReset (at
// each run's start).
KeyOutcome KeyInputOutcome();
void KeyRouterReset();

// A key typed live (in the window): into the key queue, or, during a
// replay, to the replay's controls.
void RouteLiveKey(uint8_t key);
// A key that arrives as two codes (0 and a scan code).
void RouteLiveKeyPair(uint8_t first, uint8_t second);
// The auto-zoom key typed live: turns auto-zoom on or off and shows it on
// the status line; nothing during a replay, whose zoom keys are its file's.
void RouteAutoZoomToggle();
