#include "sim/display/update_screen.h"

#include "numeric/constants.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"

namespace {

constexpr int kPoles = 4;
constexpr int kLowestShadowRow = 480;

void DrawHorizon() {
  setcolor(DARKGRAY);
  line(0, iHorizon, kScreenWidth, iHorizon);
}

// The throttle bar and the stick cross with its two markers.
void DrawControlPanel() {
  setcolor(RED);
  line(10, 10, 10 + TruncToI16(fEnginePower * kThrottleBarLength), 10);
  line(340, 30, 340, 10);
  line(330, 20, 350, 20);
  const int sx = TruncToI16(fStickXPos * kStickMarkerScale);
  line(340 - sx, 22, 340 - sx, 18);
  const int sy = TruncToI16(fStickYPos * kStickMarkerScale);
  line(338, 20 - sy, 342, 20 - sy);
}

// The shadow is drawn whole or not at all.
void DrawShadow() {
  for (const ScreenPoint& s : iShadow) {
    if (!(s.y > 0 && s.y < kLowestShadowRow)) return;
  }
  setfillstyle(SOLID_FILL, DARKGRAY);
  setcolor(DARKGRAY);
  fillpoly(4, &iShadow[0]);
  fillpoly(4, &iShadow[4]);
}

// Points behind the pilot (x = -1) and off the screen are skipped; the
// right and bottom edges themselves still count as on it.
bool OnScreen(const ScreenPoint& s) {
  return s.x >= 0 && s.x <= kScreenWidth && s.y >= 0 && s.y <= kScreenHeight;
}

void DrawScenery() {
  setcolor(DARKGRAY);
  for (int k = 0; k < kPoles; ++k) {
    const ScreenPoint& foot = xBox[k];
    if (OnScreen(foot))
      line(foot.x, foot.y, foot.x, foot.y - TruncToI16(fBoxWidth[k] * kPoleHeightScale));
  }
  setfillstyle(SOLID_FILL, BLUE);
  for (int k = kPoles; k < kBoxPoints; ++k) {
    const ScreenPoint& at = xBox[k];
    if (!OnScreen(at)) continue;
    const int w = TruncToI16(fBoxWidth[k]);
    bar(at.x - w, at.y - w, at.x + w, at.y + w);
  }
}

enum Surface { kFuselage, kFin, kTailplane, kWing };

void DrawSurface(Surface surface, int fill) {
  static constexpr int kFirstVertex[] = {0, 2, 5, 9};
  static constexpr int kVertexCount[] = {3, 3, 4, 4};
  setfillstyle(SOLID_FILL, fill);
  fillpoly(kVertexCount[surface], &iAirplane[kFirstVertex[surface]]);
}

// The order of the four surfaces follows from which sides face the pilot,
// so that the nearer ones cover the farther ones.
void DrawAirplane() {
  setcolor(DARKGRAY);
  if (bBottomVisible) {
    DrawSurface(kWing, RED);
    DrawSurface(kFin, RED);
    DrawSurface(kTailplane, RED);
    DrawSurface(kFuselage, RED);
  } else if (bAftVisible) {
    DrawSurface(kFuselage, RED);
    DrawSurface(kWing, WHITE);
    DrawSurface(kTailplane, WHITE);
    DrawSurface(kFin, RED);
  } else {
    DrawSurface(kFuselage, RED);
    DrawSurface(kTailplane, WHITE);
    DrawSurface(kFin, RED);
    DrawSurface(kWing, WHITE);
  }
}

// Shows the page just drawn and draws the next frame on the other one.  The
// lowest bit names the page, also after the counter wraps.
void FlipPages() {
  setvisualpage(iGraphPage & 1);
  iGraphPage = static_cast<int16_t>(iGraphPage + 1);
  setactivepage(iGraphPage & 1);
}

}  // namespace

void UpdateScreen() {
  cleardevice();
  DrawHorizon();
  DrawControlPanel();
  DrawShadow();
  DrawScenery();
  DrawAirplane();
  FlipPages();
}
