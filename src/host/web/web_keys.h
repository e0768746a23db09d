// The page's key events as the program's key codes, the same as the
// desktop window gives for the same keys: characters as their code, keys
// without a character as 0 and a scan code, the keypad's digits and + -
// whether Num Lock is on or not.  Pure: no browser in here.
#pragma once

#include <cstdint>

struct WebKeyEvent {
  const char* key;   // KeyboardEvent.key: "a", "ArrowUp", "Enter", ...
  const char* code;  // KeyboardEvent.code: "KeyA", "Numpad4", ...
  bool keypad = false;
  bool num_lock = false;
  bool ctrl = false;
  bool meta = false;
};

// count 0: the key gives no code.  F2 gives none: it switches auto-zoom.
struct WebKeyCodes {
  bool toggle_auto_zoom = false;
  int count = 0;
  uint8_t codes[2] = {0, 0};
};

WebKeyCodes TranslateWebKey(const WebKeyEvent& event);
