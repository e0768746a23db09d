#include "host/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  const char* key;
  const char* code;
  bool keypad;
  bool num_lock;
  int first;   // -1: no code at all
  int second;  // -1: a single code
};

// The same codes as the desktop window gives for these keys.
TEST(WebKeys, KeysGiveTheDesktopCodes) {
  const KeyCase cases[] = {
      {"s", "KeyS", false, false, 's', -1},
      {"+", "Equal", false, false, '+', -1},
      {" ", "Space", false, false, ' ', -1},
      {"\xc3\xa4", "Quote", false, false, 0xE4, -1},   // U+00E4 is one byte
      {"\xe2\x82\xac", "KeyE", false, false, -1, -1},  // U+20AC has no code
      {"Enter", "Enter", false, false, 13, -1},
      {"Escape", "Escape", false, false, 27, -1},
      {"Backspace", "Backspace", false, false, 8, -1},
      {"ArrowUp", "ArrowUp", false, false, 0, 72},
      {"ArrowLeft", "ArrowLeft", false, false, 0, 75},
      {"Delete", "Delete", false, false, 0, 83},
      {"F1", "F1", false, false, 0, 59},
      {"F12", "F12", false, false, 0, 134},
      {"Shift", "ShiftLeft", false, false, -1, -1},
      {"Dead", "BracketLeft", false, false, -1, -1},
      // The keypad's sticks are digits with Num Lock on or off.
      {"4", "Numpad4", true, true, '4', -1},
      {"ArrowLeft", "Numpad4", true, false, '4', -1},
      {"+", "NumpadAdd", true, false, '+', -1},
      {"Enter", "NumpadEnter", true, true, 13, -1},
      // Its other keys type only with Num Lock on.
      {"*", "NumpadMultiply", true, true, '*', -1},
      {"Delete", "NumpadDecimal", true, false, -1, -1},
  };
  for (const KeyCase& c : cases) {
    WebKeyEvent event{c.key, c.code};
    event.keypad = c.keypad;
    event.num_lock = c.num_lock;
    const WebKeyCodes codes = TranslateWebKey(event);
    const int expected_count = c.first < 0 ? 0 : (c.second < 0 ? 1 : 2);
    ASSERT_EQ(codes.count, expected_count) << c.code;
    if (expected_count >= 1) {
      EXPECT_EQ(codes.codes[0], c.first) << c.code;
    }
    if (expected_count == 2) {
      EXPECT_EQ(codes.codes[1], c.second) << c.code;
    }
  }
}

TEST(WebKeys, ShortcutsStayTheBrowsers) {
  WebKeyEvent control{"r", "KeyR"};
  control.ctrl = true;
  WebKeyEvent meta{"q", "KeyQ"};
  meta.meta = true;
  EXPECT_EQ(TranslateWebKey(control).count, 0);
  EXPECT_EQ(TranslateWebKey(meta).count, 0);
}

}  // namespace
