// The page's side of the web host: functions written in JavaScript that
// the host calls (web_bridge.cpp).  Each instance of the program has its
// own page host object (page/hosts.js) behind them.  The ones marked
// "yields" give the browser control until their answer is there; the
// program's stack waits meanwhile (Asyncify).
#pragma once

#include <cstdint>

extern "C" {

// The terminal before graphics is on: a key code, -1 at the end of input,
// or kWebAskInPage when the page has to ask the user.
int WebTerminalKey();
int WebAskTerminalKey();  // yields
bool WebTerminalKeyWaiting();

// Yields until the page's clock reaches deadline_ms (performance.now()),
// the page is visible and the frame is due, or the flight is stopped.
void WebSleepUntil(double deadline_ms);  // yields
bool WebStopRequested();
// A scripted run: whether it is time to give the browser control, doing
// so until the browser has run what waits (timers, input); and whether the
// page has stopped the run.
bool WebYieldDue();
void WebYield();  // yields
bool WebRunStopped();

// The screen: opens with the 16 colours as 0xRRGGBB.
bool WebScreenOpen(const uint32_t* palette);
void WebScreenShow(const uint8_t* pixels, int background_colour);
void WebScreenClose();
// Names the flight in the page's title (UTF-8).
void WebSetTitle(const char* title);
// The status line in its place beside the picture (UTF-8).
void WebShowStatus(const char* text);
// The picture shown when the program ends and the 16 colours, for scripted
// runs.
void WebFinalPicture(const uint8_t* pixels, int background_colour, const uint32_t* palette);

// The next key event typed on the page: its KeyboardEvent key and code
// written into the buffers, the modifiers returned as kWebKey* bits; -1
// when none is waiting.
int WebTakeKeyEvent(char* key, int key_size, char* code, int code_size);
// Yields until a key event is waiting, timeout_ms passed or the flight is
// stopped.
void WebWaitForEvent(int timeout_ms);  // yields

// The connected gamepads, taken now; then each one's details by its
// position in that snapshot.
int WebGamepadSnapshot();
// slot: the browser's index of the pad; standard: the standard layout.
void WebGamepadInfo(int position, int32_t* slot, int32_t* standard, int32_t* axis_count);
// Axis values -1 .. 1 (count written) and the two analogue triggers 0 .. 1.
int WebGamepadAxes(int position, double* axes, int capacity);
void WebGamepadTriggers(int position, double* triggers);
void WebGamepadName(int position, char* name, int size);

}  // extern "C"

constexpr int kWebAskInPage = -2;
// A run the page stopped ends as one terminated by SIGTERM would.
constexpr int kWebStopSignal = 15;
constexpr int kWebStoppedStatus = 143;
constexpr int kWebKeyKeypad = 1;
constexpr int kWebKeyNumLock = 2;
constexpr int kWebKeyAlt = 4;
constexpr int kWebKeyCtrl = 8;
constexpr int kWebKeyMeta = 16;
constexpr int kWebKeyRepeat = 32;  // the browser's repeat of a held key
