// The page's canvas as the run layer's display, and the keys typed on it.
#include <cstdio>

#include "app/input/key_queue.h"
#include "app/output/recorder.h"
#include "app/output/trace_writer.h"
#include "app/run/key_router.h"
#include "app/status/status_line.h"
#include "host/web/web_bridge.h"
#include "host/web/web_hosts.h"
#include "host/web/web_keys.h"
#include "sim/display/device/graphics.h"

namespace {

constexpr int kKeyNameSize = 64;

constexpr int kColours = 16;

struct Palette {
  uint32_t rgb[kColours];
};

Palette DevicePalette() {
  Palette palette;
  for (int colour = 0; colour < kColours; ++colour) palette.rgb[colour] = PaletteRgb(colour);
  return palette;
}

bool ScreenOpen() { return WebScreenOpen(DevicePalette().rgb); }

void ScreenShow(const Page& page, int background_colour) {
  WebScreenShow(&page.pixel[0][0], background_colour);
}

void ScreenClose() { WebScreenClose(); }

const Presenter kCanvasPresenter = {ScreenOpen, ScreenShow, ScreenClose};

// Through the run layer's router, as the window's keys: the key queue, or
// a replay's or a lesson's own keys.
void QueueKey(const WebKeyCodes& key) {
  if (key.count == 1) RouteLiveKey(key.codes[0]);
  if (key.count == 2) RouteLiveKeyPair(key.codes[0], key.codes[1]);
}

// A held key repeats faster than the frames read keys: as in the desktop
// window, a repeat is queued only when no key is waiting, so a held key
// acts once a frame at most and stops as soon as it is let go.
void PumpEvents() {
  char key[kKeyNameSize];
  char code[kKeyNameSize];
  for (;;) {
    const int modifiers = WebTakeKeyEvent(key, kKeyNameSize, code, kKeyNameSize);
    if (modifiers < 0) return;
    const bool repeat = (modifiers & kWebKeyRepeat) != 0;
    if (repeat && !KeyQueueEmpty()) continue;
    WebKeyEvent event{key, code};
    event.keypad = (modifiers & kWebKeyKeypad) != 0;
    event.num_lock = (modifiers & kWebKeyNumLock) != 0;
    event.ctrl = (modifiers & kWebKeyCtrl) != 0;
    event.meta = (modifiers & kWebKeyMeta) != 0;
    const WebKeyCodes codes = TranslateWebKey(event);
    if (codes.toggle_auto_zoom && !repeat) RouteAutoZoomToggle();
    QueueKey(codes);
  }
}

void WaitEvents(int timeout_ms) {
  WebFlushOutputs();
  WebWaitForEvent(timeout_ms);
  PumpEvents();
}

// The page's stop button ends the flight as closing the window does.
bool CloseRequested() { return WebStopRequested(); }

void ShowStatus(const StatusLine& status) { WebShowStatus(status.line); }

}  // namespace

const DisplayPort kWebDisplay = {&kCanvasPresenter, true,        PumpEvents, WaitEvents,
                                 CloseRequested,    WebSetTitle, ShowStatus};

void WebFlushOutputs() {
  RecorderFlush();
  TraceFlush();
  std::fflush(nullptr);
}

void WebReportFinalPicture() {
  WebFinalPicture(&GetPage(GetVisualPage()).pixel[0][0], GetBkColor(), DevicePalette().rgb);
}
