#include "app/status/auto_zoom.h"

#include "app/input/key_queue.h"
#include "app/lessons/lesson_run.h"
#include "app/replay/replay.h"
#include "sim/control/state.h"

namespace {

bool on = false;
AutoZoomRule rule;

int Exponent(F64 x) { return static_cast<int>((x.ToBits() >> 52) & 0x7ff); }

}  // namespace

char AutoZoomWanted(AutoZoomRule& rule, int size, int zoom_steps) {
  rule.frames_below = size < kAutoZoomSmallest ? rule.frames_below + 1 : 0;
  rule.frames_above = size > kAutoZoomLargest ? rule.frames_above + 1 : 0;
  if (rule.frames_below >= kAutoZoomDwellFrames && zoom_steps < kAutoZoomMostSteps) return '+';
  if (rule.frames_above >= kAutoZoomDwellFrames && zoom_steps > kAutoZoomFewestSteps) return '-';
  return 0;
}

void AutoZoomTyped(AutoZoomRule& rule) { rule = AutoZoomRule{}; }

int AirplaneDrawnSize() {
  int left = iAirplane[0].x, right = left, top = iAirplane[0].y, bottom = top;
  for (const ScreenPoint& point : iAirplane) {
    if (point.x < left) left = point.x;
    if (point.x > right) right = point.x;
    if (point.y < top) top = point.y;
    if (point.y > bottom) bottom = point.y;
  }
  return right - left > bottom - top ? right - left : bottom - top;
}

// The zoom keys double and halve the zoom exactly, so the exponents differ
// by the steps taken.
int ZoomSteps() { return Exponent(fG) - Exponent(fGBackup); }

void AutoZoomSetOn(bool value) {
  on = value;
  rule = AutoZoomRule{};
}

bool AutoZoomOn() { return on; }

// Frame 0 has no frame before it drawn; a replay's keys come from its
// file, and so do those of a lesson's instructor's flight.
void AutoZoomBeforeFrame(int32_t frame) {
  if (!on || frame == 0 || ReplayActive() || LessonInstructorFlies(frame)) return;
  const char key = AutoZoomWanted(rule, AirplaneDrawnSize(), ZoomSteps());
  if (key == 0 || !KeyQueueEmpty()) return;
  KeyQueuePush(static_cast<uint8_t>(key));
  AutoZoomTyped(rule);
}
