#include "sim/control/keyboard_controls.h"

#include "numeric/constants.h"
#include "sim/control/init_flight.h"
#include "sim/control/key_input.h"
#include "sim/control/state.h"

namespace {

// The zoom stays where the projection can work: doubling stops at 2^24
// pixels, halving at 1/1024.
constexpr F64 kLargestZoom = F64::FromBits(0x4170000000000000ull);   // 2^24
constexpr F64 kSmallestZoom = F64::FromBits(0x3f50000000000000ull);  // 2^-10

// The stick and throttle keys; each is ignored while crashed.
void ApplyFlightKey(int8_t key) {
  switch (key) {
    case '4':
      if (fStickXPos < kOne) fStickXPos = fStickXPos + kControlStep;
      break;
    case '6':
      if (fStickXPos > kMinusOne) fStickXPos = fStickXPos - kControlStep;
      break;
    case '8':
      if (fStickYPos < kOne) fStickYPos = fStickYPos + kControlStep;
      break;
    case '2':
      if (fStickYPos > kMinusOne) fStickYPos = fStickYPos - kControlStep;
      break;
    case '5':
      fStickXPos = kZero;
      break;
    case 'a':
      fEnginePower = fEnginePower < kThrottleHigh ? fEnginePower + kControlStep : kOne;
      break;
    case 'z':
      fEnginePower = fEnginePower > kControlStep ? fEnginePower - kControlStep : kZero;
      break;
    case 's':
      fEnginePower = kOne;
      break;
    default:
      break;
  }
}

// The keys that work whatever the state of the flight.
void ApplyCommandKey(int8_t key) {
  switch (key) {
    case 'x':
      fEnginePower = kZero;
      break;
    case '+':
      if (!(fG * kTwo > kLargestZoom)) {
        fG = fG * kTwo;
        UpdateBoxWidths();
      }
      break;
    case '-':
      if (!(fG / kTwo < kSmallestZoom)) {
        fG = fG / kTwo;
        UpdateBoxWidths();
      }
      break;
    case 'i':
      InitFlight();
      break;
    case 'q':
      bQuit = 1;
      break;
    default:
      if (bCrash == 0) ApplyFlightKey(key);
      break;
  }
}

}  // namespace

void ReadKeyboardControls() {
  if (!kbhit()) return;
  // Taken as a signed byte, so codes of 128 and above match no command.
  ApplyCommandKey(static_cast<int8_t>(getch()));
}
