// The window's key events as the program's key codes.
#include <cstring>

#include "app/input/key_queue.h"
#include "app/run/key_router.h"
#include "host/sdl2/window.h"

namespace {

struct ScanCode {
  SDL_Keycode key;
  uint8_t scan;
};

// Keys without a character arrive as 0 and then these codes.
constexpr ScanCode kScanCodes[] = {
    {SDLK_UP, 72},  {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79}, {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},  {SDLK_F3, 61},     {SDLK_F4, 62},       {SDLK_F5, 63},     {SDLK_F6, 64},
    {SDLK_F7, 65},  {SDLK_F8, 66},     {SDLK_F9, 67},       {SDLK_F10, 68},    {SDLK_F12, 134},
};

struct KeypadKey {
  SDL_Keycode key;
  char character;
};

// Keypad digits give digits whether Num Lock is on or not: they are the
// sticks.  With Num Lock on the desktop sends them as text instead.  The
// keypad's + and - come as text either way, so they are not here.
constexpr KeypadKey kKeypadKeys[] = {
    {SDLK_KP_0, '0'}, {SDLK_KP_1, '1'}, {SDLK_KP_2, '2'}, {SDLK_KP_3, '3'}, {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'}, {SDLK_KP_6, '6'}, {SDLK_KP_7, '7'}, {SDLK_KP_8, '8'}, {SDLK_KP_9, '9'},
};

KeyPress Single(uint8_t code) {
  KeyPress press;
  press.count = 1;
  press.codes[0] = code;
  return press;
}

}  // namespace

KeyPress TranslateKeyDown(SDL_Keycode key, uint16_t modifiers) {
  KeyPress press;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    press.toggle_fullscreen = true;
    return press;
  }
  if (key == SDLK_F2) {
    press.toggle_auto_zoom = true;
    return press;
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Single(13);
    case SDLK_ESCAPE:
      return Single(27);
    case SDLK_BACKSPACE:
      return Single(8);
    case SDLK_TAB:
      return Single(9);
    default:
      break;
  }
  for (const ScanCode& entry : kScanCodes) {
    if (entry.key == key) {
      press.count = 2;
      press.codes[1] = entry.scan;
      return press;
    }
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const KeypadKey& entry : kKeypadKeys) {
      if (entry.key == key) return Single(static_cast<uint8_t>(entry.character));
    }
  }
  return press;
}

int TranslateText(const char* text, uint8_t* codes, int capacity) {
  int count = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
       *c != 0 && count < capacity;) {
    if (*c < 0x80) {
      codes[count++] = *c++;
      continue;
    }
    // Two-byte UTF-8 for U+0080..U+00FF becomes that byte; other
    // characters have no code and are skipped.
    if ((*c & 0xE0) == 0xC0 && (c[1] & 0xC0) == 0x80) {
      const unsigned code_point = ((c[0] & 0x1Fu) << 6) | (c[1] & 0x3Fu);
      if (code_point <= 0xFF) codes[count++] = static_cast<uint8_t>(code_point);
      c += 2;
      continue;
    }
    ++c;
    while ((*c & 0xC0) == 0x80) ++c;
  }
  return count;
}

namespace {

bool close_requested = false;
// The text a key press types follows its key event: true while that text
// is a held key's repeat.
bool text_repeats = false;

// A held key repeats at the desktop's rate, faster than the frames read
// keys: a repeat is queued only when no key is waiting, so a held key acts
// once a frame at most and stops as soon as it is let go.
bool DropRepeat(bool repeat) { return repeat && !KeyQueueEmpty(); }

void HandleKeyDown(const SDL_KeyboardEvent& event) {
  text_repeats = event.repeat != 0;
  const KeyPress press = TranslateKeyDown(event.keysym.sym, event.keysym.mod);
  if (press.toggle_fullscreen) {
    if (!event.repeat) WindowToggleFullscreen();
    return;
  }
  if (press.toggle_auto_zoom) {
    if (!event.repeat) RouteAutoZoomToggle();
    return;
  }
  if (DropRepeat(event.repeat != 0)) return;
  if (press.count == 1) RouteLiveKey(press.codes[0]);
  if (press.count == 2) RouteLiveKeyPair(press.codes[0], press.codes[1]);
}

void HandleText(const SDL_TextInputEvent& event) {
  const bool repeat = text_repeats;
  text_repeats = false;
  if (DropRepeat(repeat)) return;
  uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const int count = TranslateText(event.text, codes, SDL_TEXTINPUTEVENT_TEXT_SIZE);
  for (int k = 0; k < count; ++k) RouteLiveKey(codes[k]);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close_requested = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) WindowKeepMinimumSize();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        WindowRedraw();
      }
      break;
    default:
      break;
  }
}

}  // namespace

void WindowPumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

// Idle (paused, or waiting for a key): a status strip drawn since the last
// picture is shown now.
void WindowWaitEvents(int timeout_ms) {
  WindowSendStatus();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms)) {
    HandleEvent(event);
    WindowPumpEvents();
  }
}

bool WindowCloseRequested() { return close_requested; }
