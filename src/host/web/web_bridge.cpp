/*
 * Carries calls from the C++ host to the page's JavaScript and brings the answers back. Plain
 * EM_JS functions return directly, while the EM_ASYNC_JS ones suspend the C++ stack until their
 * promise settles. Pointers arrive in JavaScript as byte offsets into the program's memory, so the
 * bodies reach strings, pixels and arrays through the HEAP views. The gamepad functions share
 * Module.webGamepads, which WebGamepadSnapshot must fill before the others read it by position.
 */
#include "host/web/web_bridge.h"

#include <emscripten.h>

// Module.webHost is the page's host object for this instance.  The
// JavaScript bodies avoid ===, which the C++ formatter would split.

EM_JS(int, WebTerminalKey, (), { return Module.webHost.terminalKey(); });

// An asynchronous import is known by its JavaScript name only where it is
// declared: the functions the header names wrap these.
EM_ASYNC_JS(int, AskTerminalKeyAsync, (), { return await Module.webHost.askTerminalKey(); });
EM_ASYNC_JS(void, SleepUntilAsync, (double deadline_ms),
            { await Module.webHost.sleepUntil(deadline_ms); });
EM_ASYNC_JS(void, WaitForEventAsync, (int timeout_ms),
            { await Module.webHost.waitForEvent(timeout_ms); });

EM_ASYNC_JS(void, YieldAsync, (), { await Module.webHost.yieldToBrowser(); });

int WebAskTerminalKey() { return AskTerminalKeyAsync(); }
void WebYield() { YieldAsync(); }
void WebSleepUntil(double deadline_ms) { SleepUntilAsync(deadline_ms); }
void WebWaitForEvent(int timeout_ms) { WaitForEventAsync(timeout_ms); }

EM_JS(bool, WebTerminalKeyWaiting, (), { return Module.webHost.terminalKeyWaiting(); });

EM_JS(bool, WebStopRequested, (), { return Module.webHost.stopRequested(); });

EM_JS(bool, WebYieldDue, (), { return Module.webHost.yieldDue(); });

EM_JS(bool, WebRunStopped, (), { return Module.webHost.runStopped(); });

// The shift turns a byte address into a 32-bit index: address 4096 starts at element 1024.
// Array.from gives the page its own copy.
EM_JS(bool, WebScreenOpen, (const uint32_t* palette), {
  return Module.webHost.screenOpen(Array.from(HEAPU32.subarray(palette >> 2, (palette >> 2) + 16)));
});

// subarray is a view of program memory, not a copy: later writes to the page show through it.
EM_JS(void, WebScreenShow, (const uint8_t* pixels, int background_colour), {
  Module.webHost.screenShow(HEAPU8.subarray(pixels, pixels + 640 * 350), background_colour);
});

EM_JS(void, WebScreenClose, (), { Module.webHost.screenClose(); });

EM_JS(void, WebSetTitle, (const char* title), { Module.webHost.setTitle(UTF8ToString(title)); });

EM_JS(void, WebShowStatus, (const char* text), { Module.webHost.showStatus(UTF8ToString(text)); });

// Unlike WebScreenShow, slice copies the pixels, so the picture stays as it was whatever the
// program's memory does afterwards.
EM_JS(void, WebFinalPicture,
      (const uint8_t* pixels, int background_colour, const uint32_t* palette), {
        Module.onFinalPicture(HEAPU8.slice(pixels, pixels + 640 * 350), background_colour,
                              Array.from(HEAPU32.subarray(palette >> 2, (palette >> 2) + 16)));
      });

// At -1 the buffers are left untouched; 0 is a real event without modifiers. The bits must match
// the kWebKey* constants: keypad with ctrl gives 1 + 8 = 9. stringToUTF8 cuts text to the buffer's
// size, terminator included.
EM_JS(int, WebTakeKeyEvent, (char* key, int key_size, char* code, int code_size), {
  const event = Module.webHost.takeKeyEvent();
  if (!event) return -1;
  stringToUTF8(event.key, key, key_size);
  stringToUTF8(event.code, code, code_size);
  return (event.keypad ? 1 : 0) | (event.numLock ? 2 : 0) | (event.alt ? 4 : 0) |
         (event.ctrl ? 8 : 0) | (event.meta ? 16 : 0) | (event.repeat ? 32 : 0);
});

EM_JS(int, WebGamepadSnapshot, (), {
  Module.webGamepads = Module.webHost.gamepads();
  return Module.webGamepads.length;
});

// axis_count is the pad's full count, which can exceed what WebGamepadAxes writes.
EM_JS(void, WebGamepadInfo, (int position, int32_t* slot, int32_t* standard, int32_t* axis_count), {
  const pad = Module.webGamepads[position];
  HEAP32[slot >> 2] = pad.slot;
  HEAP32[standard >> 2] = pad.standard ? 1 : 0;
  HEAP32[axis_count >> 2] = pad.axes.length;
});

// Doubles take eight bytes, hence the shift by 3. With 20 axes and a capacity of 16, 16 are
// written and returned.
EM_JS(int, WebGamepadAxes, (int position, double* axes, int capacity), {
  const values = Module.webGamepads[position].axes;
  const count = Math.min(values.length, capacity);
  for (let k = 0; k < count; ++k) HEAPF64[(axes >> 3) + k] = values[k];
  return count;
});

EM_JS(void, WebGamepadTriggers, (int position, double* triggers), {
  const values = Module.webGamepads[position].triggers;
  HEAPF64[triggers >> 3] = values[0];
  HEAPF64[(triggers >> 3) + 1] = values[1];
});

EM_JS(void, WebGamepadName, (int position, char* name, int size),
      { stringToUTF8(Module.webGamepads[position].name, name, size); });
