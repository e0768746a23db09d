/*
 * Keeps one copy of the simulation globals and of the device state, so that a flight can be put
 * back to the moment it was saved. Saving and restoring both go through Transfer, whose flag picks
 * the direction. A save must come first, or a restore would overwrite the live state with the
 * copy's initial contents.
 */
#include "sim/control/flight_start.h"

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

// There is one slot: a new save replaces the old one, while a restore leaves it intact and can be
// repeated.
SimulationState saved;
DeviceState saved_device;

// Built-in arrays cannot be assigned whole. Both parameters share N, so arrays of different
// lengths do not compile.
template <typename T, int N>
void CopyArray(T (&to)[N], const T (&from)[N]) {
  for (int k = 0; k < N; ++k) to[k] = from[k];
}

// One list of every global for both directions, so none can be copied one
// way and forgotten the other.
template <typename State>
void Transfer(State& s, bool save) {
  // Both parameters are references, so a restore writes to the global itself. The void casts give
  // the two branches one type, whatever the assignments return.
  auto move = [save](auto& kept, auto& global) {
    save ? (void)(kept = global) : (void)(global = kept);
  };
  auto move_array = [save](auto& kept, auto& global) {
    save ? CopyArray(kept, global) : CopyArray(global, kept);
  };
  // The kept field comes first and the global second in each call; swapping them would reverse
  // both directions for that one value.
  move(s.fA, fA), move(s.fB, fB), move(s.fC, fC), move(s.fD, fD), move(s.fE, fE), move(s.fF, fF);
  move(s.fG, fG), move(s.fBBackup, fBBackup), move(s.fGBackup, fGBackup);
  move(s.fStickXPos, fStickXPos), move(s.fStickYPos, fStickYPos),
      move(s.fEnginePower, fEnginePower);
  move(s.bQuit, bQuit), move(s.bCrash, bCrash);
  move(s.pAirplanePosition, pAirplanePosition), move(s.vOldSpeedVector, vOldSpeedVector);
  move(s.vSpeedVector, vSpeedVector), move_array(s.aFlyer, aFlyer);
  move(s.vEngineVector, vEngineVector), move(s.vLiftVector, vLiftVector),
      move(s.vDragVector, vDragVector);
  move(s.vElevatorVector, vElevatorVector), move(s.vGravityVector, vGravityVector);
  move_array(s.pAirplane, pAirplane), move_array(s.pAirplaneInWorld, pAirplaneInWorld);
  move_array(s.pShadowInWorld, pShadowInWorld), move_array(s.pBox, pBox),
      move_array(s.fBoxWidth, fBoxWidth);
  move_array(s.iAirplane, iAirplane), move_array(s.iShadow, iShadow), move_array(s.xBox, xBox);
  move(s.iHorizon, iHorizon), move(s.bAftVisible, bAftVisible),
      move(s.bBottomVisible, bBottomVisible);
  move(s.iGraphPage, iGraphPage);
}

}  // namespace

void SaveFlightStart() {
  Transfer(saved, true);
  saved_device = Device();
}

void RestoreFlightStart() {
  Transfer(saved, false);
  Device() = saved_device;
}
