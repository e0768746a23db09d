/*
 * Resets the simulation globals for a new flight and derives the box widths from the zoom.
 */
#include "sim/control/init_flight.h"

#include "numeric/constants.h"
#include "sim/control/state.h"

void UpdateBoxWidths() {
  for (int k = 0; k < kBoxPoints; ++k) {
    const F64 x = pBox[k].x, y = pBox[k].y;
    // With fG = 600 and a point at (3, 4), the distance is 5 and the width 600 / 6 / 5 = 20. A
    // point at x = y = 0 would make the divisor zero.
    fBoxWidth[k] = fG / kSix / Sqrt(x * x + y * y);
  }
}

void InitFlight() {
  aFlyer[0] = Vector3{kZeroF32, kOneF32, kZeroF32};
  aFlyer[1] = Vector3{kOneF32, kZeroF32, kZeroF32};
  aFlyer[2] = Vector3{kZeroF32, kZeroF32, kOneF32};
  pAirplanePosition = Vector3{kStartX, kStartY, kGroundLevelF32};
  vOldSpeedVector = Vector3{kZeroF32, kStartSpeedY, kZeroF32};
  for (ScreenPoint& s : xBox) s = ScreenPoint{0, 0};
  fB = fBBackup;
  fG = fGBackup;
  fStickXPos = kZero;
  fStickYPos = kZero;
  fEnginePower = kZero;
  bCrash = 0;
  // Comes after fG is restored, because the widths depend on it.
  UpdateBoxWidths();
}
