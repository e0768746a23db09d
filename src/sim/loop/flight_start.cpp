#include "sim/loop/flight_start.h"

#include "sim/control/state.h"
#include "sim/display/device/device_state.h"

namespace {

// Every global of the simulation state, in the order state.h declares them.
struct SimulationState {
  F64 fA, fB, fC, fD, fE, fF, fG, fBBackup, fGBackup;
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
  int16_t iHorizon, bAftVisible, bBottomVisible, iGraphPage;
};

SimulationState saved;
DeviceState saved_device;

template <typename T>
void Copy(T& to, const T& from) {
  to = from;
}

template <typename T, int N>
void Copy(T (&to)[N], const T (&from)[N]) {
  for (int k = 0; k < N; ++k) to[k] = from[k];
}

// Calls visit(kept, global) for every global: one list for both
// directions, so none can be kept and then forgotten on the way back.
template <typename Visit>
void EachGlobal(Visit visit) {
  SimulationState& s = saved;
  visit(s.fA, fA);
  visit(s.fB, fB);
  visit(s.fC, fC);
  visit(s.fD, fD);
  visit(s.fE, fE);
  visit(s.fF, fF);
  visit(s.fG, fG);
  visit(s.fBBackup, fBBackup);
  visit(s.fGBackup, fGBackup);
  visit(s.fStickXPos, fStickXPos);
  visit(s.fStickYPos, fStickYPos);
  visit(s.fEnginePower, fEnginePower);
  visit(s.bQuit, bQuit);
  visit(s.bCrash, bCrash);
  visit(s.pAirplanePosition, pAirplanePosition);
  visit(s.vOldSpeedVector, vOldSpeedVector);
  visit(s.vSpeedVector, vSpeedVector);
  visit(s.aFlyer, aFlyer);
  visit(s.vEngineVector, vEngineVector);
  visit(s.vLiftVector, vLiftVector);
  visit(s.vDragVector, vDragVector);
  visit(s.vElevatorVector, vElevatorVector);
  visit(s.vGravityVector, vGravityVector);
  visit(s.pAirplane, pAirplane);
  visit(s.pAirplaneInWorld, pAirplaneInWorld);
  visit(s.pShadowInWorld, pShadowInWorld);
  visit(s.pBox, pBox);
  visit(s.fBoxWidth, fBoxWidth);
  visit(s.iAirplane, iAirplane);
  visit(s.iShadow, iShadow);
  visit(s.xBox, xBox);
  visit(s.iHorizon, iHorizon);
  visit(s.bAftVisible, bAftVisible);
  visit(s.bBottomVisible, bBottomVisible);
  visit(s.iGraphPage, iGraphPage);
}

}  // namespace

void SaveFlightStart() {
  EachGlobal([](auto& kept, auto& global) { Copy(kept, global); });
  saved_device = Device();
}

void RestoreFlightStart() {
  EachGlobal([](auto& kept, auto& global) { Copy(global, kept); });
  Device() = saved_device;
}
