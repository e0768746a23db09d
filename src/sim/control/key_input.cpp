/*
 * Forwards kbhit and getch to the installed keyboard; without one, getch returns -1 at once
 * instead of waiting.
 */
#include "sim/control/key_input.h"

namespace {

bool NothingWaiting() { return false; }
int InputEnded() { return -1; }

const KeyInput kNoKeyboard = {NothingWaiting, InputEnded};
const KeyInput* keyboard = &kNoKeyboard;

}  // namespace

void SetKeyInput(const KeyInput* input) { keyboard = input != nullptr ? input : &kNoKeyboard; }

bool kbhit() { return keyboard->key_waiting(); }
int getch() { return keyboard->read_key(); }
