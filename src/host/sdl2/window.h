// The window presenter (SDL2) and its keyboard.  The picture is the visual
// page stretched to the 4:3 shape the 640 x 350 screen had, scaled with
// nearest-neighbour pixels in a resizable window, with the status strip
// below it; F11 or Alt+Enter switches full screen, F2 auto-zoom.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "sim/display/device/presenter.h"

extern const Presenter kWindowPresenter;

// Handles the waiting window events: keys into the keyboard queue, a close
// request remembered, redraws after exposure.
void WindowPumpEvents();
// Waits up to timeout_ms for an event, then handles all waiting ones.
void WindowWaitEvents(int timeout_ms);
bool WindowCloseRequested();
void WindowSetTitle(const char* title);
// The status strip below the picture: its rows of text (set before the
// window opens; 0: the window is the picture alone), and its text.
struct StatusLine;
void WindowUseStatusStrip(int rows);
// The strip reaches the display with the next picture, or at once here.
void WindowShowStatus(const StatusLine& status);
void WindowSendStatus();

// For the event handling: shows the last picture again, switches full
// screen.
void WindowRedraw();
void WindowToggleFullscreen();
// Makes a window resized below 640 x 480 that size again.
void WindowKeepMinimumSize();

// What a key press means.  Codes: the PC keyboard's codes for keys with no
// character (0 and a scan code); count 0 when the key gives no code here
// (characters arrive as text input instead).
struct KeyPress {
  bool toggle_fullscreen = false;
  bool toggle_auto_zoom = false;
  int count = 0;
  uint8_t codes[2] = {0, 0};
};
KeyPress TranslateKeyDown(SDL_Keycode key, uint16_t modifiers);
// The key codes of typed text (UTF-8); returns how many were written.
int TranslateText(const char* text, uint8_t* codes, int capacity);
