#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/input/key_queue.h"
#include "host/sdl2/window.h"

namespace {

TEST(WindowKeys, KeysWithoutACharacterGiveZeroAndTheScanCode) {
  const struct {
    SDL_Keycode key;
    int scan;
  } cases[] = {
      {SDLK_UP, 72},     {SDLK_DOWN, 80},     {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
      {SDLK_F1, 59},     {SDLK_F10, 68},      {SDLK_HOME, 71},   {SDLK_END, 79},
      {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
  };
  for (const auto& c : cases) {
    const KeyPress press = TranslateKeyDown(c.key, KMOD_NONE);
    EXPECT_FALSE(press.toggle_fullscreen);
    ASSERT_EQ(press.count, 2) << SDL_GetKeyName(c.key);
    EXPECT_EQ(press.codes[0], 0);
    EXPECT_EQ(press.codes[1], c.scan) << SDL_GetKeyName(c.key);
  }
}

TEST(WindowKeys, ControlKeysGiveTheirCharacterCodes) {
  const struct {
    SDL_Keycode key;
    uint16_t modifiers;
    int code;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, 13},
      {SDLK_KP_ENTER, KMOD_NONE, 13},
      {SDLK_ESCAPE, KMOD_NONE, 27},
      {SDLK_BACKSPACE, KMOD_NONE, 8},
      {SDLK_TAB, KMOD_NONE, 9},
      // Keypad digits are digits even with Num Lock off; with it on they
      // come as text instead, so the key press itself gives nothing.  The
      // keypad's + and - always come as text: the press gives nothing.
      {SDLK_KP_8, KMOD_NONE, '8'},
      {SDLK_KP_4, KMOD_NONE, '4'},
      {SDLK_KP_8, KMOD_NUM, -1},
      {SDLK_KP_PLUS, KMOD_NONE, -1},
      {SDLK_KP_MINUS, KMOD_NONE, -1},
      {SDLK_KP_PLUS, KMOD_NUM, -1},
      // Letters arrive as text input.
      {SDLK_q, KMOD_NONE, -1},
  };
  for (const auto& c : cases) {
    const KeyPress press = TranslateKeyDown(c.key, c.modifiers);
    if (c.code < 0) {
      EXPECT_EQ(press.count, 0) << SDL_GetKeyName(c.key);
    } else {
      ASSERT_EQ(press.count, 1) << SDL_GetKeyName(c.key);
      EXPECT_EQ(press.codes[0], c.code) << SDL_GetKeyName(c.key);
    }
  }
}

TEST(WindowKeys, F11AndAltEnterSwitchFullScreenInsteadOfTyping) {
  for (const KeyPress& press :
       {TranslateKeyDown(SDLK_F11, KMOD_NONE), TranslateKeyDown(SDLK_RETURN, KMOD_LALT),
        TranslateKeyDown(SDLK_KP_ENTER, KMOD_RALT)}) {
    EXPECT_TRUE(press.toggle_fullscreen);
    EXPECT_EQ(press.count, 0);
  }
}

TEST(WindowKeys, TypedTextBecomesBytes) {
  const struct {
    const char* text;
    std::string codes;
  } cases[] = {
      {"q", "q"},
      {"+-", "+-"},
      {"\xc3\xa9", "\xe9"},  // U+00E9 fits in a byte
      {"\xe2\x82\xac"
       "a",
       "a"},                     // U+20AC has no code
      {"\xf0\x9f\x98\x80", ""},  // neither has U+1F600
  };
  for (const auto& c : cases) {
    uint8_t codes[32];
    const int count = TranslateText(c.text, codes, 32);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(codes), count), c.codes) << c.text;
  }
}

// A key as the desktop sends it: the key's event, then the text it types.
void PushKey(SDL_Keycode key, uint16_t modifiers, bool repeat, const char* text) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
  if (text == nullptr) return;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
  SDL_PushEvent(&typed);
}

std::string QueuedKeys() {
  WindowPumpEvents();
  std::string keys;
  while (!KeyQueueEmpty()) keys += static_cast<char>(KeyQueuePop());
  return keys;
}

// The desktop repeats a held key faster than the frames read keys: a
// repeat waits for the queue to be empty, so the key acts once a frame at
// most and stops when let go.
TEST(WindowKeys, AHeldKeyRepeatsOnlyIntoAnEmptyQueue) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  KeyQueueClear();
  const struct {
    const char* what;
    SDL_Keycode key;
    uint16_t modifiers;
    const char* text;
  } keys[] = {
      {"a character", SDLK_4, KMOD_NONE, "4"},
      {"a keypad digit, Num Lock off", SDLK_KP_8, KMOD_NONE, nullptr},
      {"a keypad digit, Num Lock on", SDLK_KP_8, KMOD_NUM, "8"},
      {"the keypad's +", SDLK_KP_PLUS, KMOD_NONE, "+"},
      {"a key without a character", SDLK_UP, KMOD_NONE, nullptr},
  };
  for (const auto& k : keys) {
    PushKey(k.key, k.modifiers, false, k.text);
    for (int repeat = 0; repeat < 5; ++repeat) PushKey(k.key, k.modifiers, true, k.text);
    const std::string first = QueuedKeys();
    EXPECT_TRUE(first.size() == 1 || (k.key == SDLK_UP && first == std::string("\0H", 2)))
        << k.what << ": " << first.size() << " codes";
    PushKey(k.key, k.modifiers, true, k.text);  // the queue is empty again
    EXPECT_EQ(QueuedKeys(), first) << k.what;
  }
  // Keys pressed one after another are all queued.
  PushKey(SDLK_4, KMOD_NONE, false, "4");
  PushKey(SDLK_6, KMOD_NONE, false, "6");
  PushKey(SDLK_6, KMOD_NONE, true, "6");
  EXPECT_EQ(QueuedKeys(), "46");
  SDL_Quit();
}

}  // namespace
