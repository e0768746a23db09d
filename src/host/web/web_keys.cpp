#include "host/web/web_keys.h"

#include <cstring>

namespace {

struct NamedCode {
  const char* name;
  uint8_t code;
};

constexpr NamedCode kControlKeys[] = {
    {"Enter", 13},
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
};

// Keys without a character arrive as 0 and then these codes.
constexpr NamedCode kScanCodes[] = {
    {"ArrowUp", 72}, {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77}, {"Home", 71},
    {"End", 79},     {"PageUp", 73},    {"PageDown", 81},  {"Insert", 82},     {"Delete", 83},
    {"F1", 59},      {"F3", 61},        {"F4", 62},        {"F5", 63},         {"F6", 64},
    {"F7", 65},      {"F8", 66},        {"F9", 67},        {"F10", 68},        {"F12", 134},
};

// The keypad's sticks, by the key's place: with Num Lock off the browser
// names them as arrows and the like.
constexpr NamedCode kKeypadKeys[] = {
    {"Numpad0", '0'},    {"Numpad1", '1'}, {"Numpad2", '2'},   {"Numpad3", '3'},
    {"Numpad4", '4'},    {"Numpad5", '5'}, {"Numpad6", '6'},   {"Numpad7", '7'},
    {"Numpad8", '8'},    {"Numpad9", '9'}, {"NumpadAdd", '+'}, {"NumpadSubtract", '-'},
    {"NumpadEnter", 13},
};

template <int N>
const NamedCode* Find(const NamedCode (&table)[N], const char* name) {
  for (const NamedCode& entry : table) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

WebKeyCodes Single(uint8_t code) {
  WebKeyCodes codes;
  codes.count = 1;
  codes.codes[0] = code;
  return codes;
}

// The code of a key that types one character: U+0000..U+00FF as that byte
// (UTF-8 in key), anything else none.
bool CharacterCode(const char* key, uint8_t& code) {
  const auto* c = reinterpret_cast<const unsigned char*>(key);
  if (c[0] != 0 && c[0] < 0x80 && c[1] == 0) {
    code = c[0];
    return true;
  }
  if ((c[0] & 0xE0) == 0xC0 && (c[1] & 0xC0) == 0x80 && c[2] == 0) {
    const unsigned code_point = ((c[0] & 0x1Fu) << 6) | (c[1] & 0x3Fu);
    if (code_point > 0xFF) return false;
    code = static_cast<uint8_t>(code_point);
    return true;
  }
  return false;
}

}  // namespace

WebKeyCodes TranslateWebKey(const WebKeyEvent& event) {
  // Shortcuts belong to the browser, as they belong to the desktop.
  if (event.ctrl || event.meta) return {};
  if (event.keypad) {
    if (const NamedCode* entry = Find(kKeypadKeys, event.code)) return Single(entry->code);
    // The other keypad keys type only with Num Lock on.
    uint8_t code = 0;
    if (event.num_lock && CharacterCode(event.key, code)) return Single(code);
    return {};
  }
  if (const NamedCode* entry = Find(kControlKeys, event.key)) return Single(entry->code);
  if (std::strcmp(event.key, "F2") == 0) {
    WebKeyCodes codes;
    codes.toggle_auto_zoom = true;
    return codes;
  }
  if (const NamedCode* entry = Find(kScanCodes, event.key)) {
    WebKeyCodes codes;
    codes.count = 2;
    codes.codes[1] = entry->code;
    return codes;
  }
  uint8_t code = 0;
  if (CharacterCode(event.key, code)) return Single(code);
  return {};
}
