#include "sim/control/state.h"

#include "numeric/constants.h"

F64 fA, fB, fC, fD, fE, fF, fG;
F64 fBBackup, fGBackup;

F64 fStickXPos, fStickYPos, fEnginePower;
int16_t bQuit, bCrash;

Vector3 pAirplanePosition, vOldSpeedVector, vSpeedVector;
Vector3 aFlyer[3];
Vector3 vEngineVector, vLiftVector, vDragVector, vElevatorVector, vGravityVector;

Vector3 pAirplane[kAirplanePoints];
Vector3 pAirplaneInWorld[kAirplanePoints];
Vector3 pShadowInWorld[kShadowPoints];
Vector3 pBox[kBoxPoints];
F64 fBoxWidth[kBoxPoints];

ScreenPoint iAirplane[kAirplanePoints];
ScreenPoint iShadow[kShadowPoints];
ScreenPoint xBox[kBoxPoints];
int16_t iHorizon;
int16_t bAftVisible;
int16_t bBottomVisible;
int16_t iGraphPage;

namespace {

// The default airplane; a static initialiser so the values are in place
// before main runs, as plain initialised globals would be.
struct InitialValues {
  InitialValues() { ResetState(); }
} initial_values;

}  // namespace

void ResetState() {
  fA = kDefaultA;
  fB = kDefaultB;
  fC = kDefaultC;
  fD = kDefaultD;
  fE = kDefaultE;
  fF = kDefaultF;
  fG = kDefaultG;
  fBBackup = fGBackup = F64();
  fStickXPos = fStickYPos = fEnginePower = F64();
  bQuit = bCrash = 0;
  pAirplanePosition = vOldSpeedVector = vSpeedVector = Vector3{};
  for (Vector3& axis : aFlyer) axis = Vector3{};
  vEngineVector = vLiftVector = vDragVector = vElevatorVector = vGravityVector = Vector3{};
  for (Vector3& p : pAirplane) p = Vector3{};
  for (Vector3& p : pAirplaneInWorld) p = Vector3{};
  for (Vector3& p : pShadowInWorld) p = Vector3{};
  for (Vector3& p : pBox) p = Vector3{};
  for (F64& w : fBoxWidth) w = F64();
  for (ScreenPoint& s : iAirplane) s = ScreenPoint{};
  for (ScreenPoint& s : iShadow) s = ScreenPoint{};
  for (ScreenPoint& s : xBox) s = ScreenPoint{};
  iHorizon = 0;
  bAftVisible = 1;
  bBottomVisible = 0;
  iGraphPage = 0;
}
