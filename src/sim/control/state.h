// The whole shared simulation state: plain globals with static storage,
// nothing allocated at run time.  The comment on each group says who writes
// it; the initial values are in state.cpp.
#pragma once

#include <cstdint>

#include "sim/control/types.h"

// Airplane parameters, read from the airplane file at start-up.
extern F64 fA;        // engine thrust factor
extern F64 fB;        // drag factor; times 10 after a crash, restored at reset
extern F64 fC;        // lift factor
extern F64 fD;        // gravity, taken once into vGravityVector
extern F64 fE;        // aileron (roll) factor
extern F64 fF;        // elevator factor
extern F64 fG;        // projection scale in pixels (the zoom)
extern F64 fBBackup;  // fB at the end of start-up
extern F64 fGBackup;  // fG at the end of start-up

// Controls and flags.
extern F64 fStickXPos;    // aileron stick, positive = stick to the left
extern F64 fStickYPos;    // elevator stick, positive = stick forward
extern F64 fEnginePower;  // throttle, 0 to 1
extern int16_t bQuit;     // leave the frame loop
extern int16_t bCrash;    // crashed; most control keys ignored until reset

// Airplane state and this frame's forces.
extern Vector3 pAirplanePosition;
extern Vector3 vOldSpeedVector;
extern Vector3 vSpeedVector;
extern Vector3 aFlyer[3];  // forward, right wing, up; unit vectors
extern Vector3 vEngineVector;
extern Vector3 vLiftVector;
extern Vector3 vDragVector;
extern Vector3 vElevatorVector;
extern Vector3 vGravityVector;

// World geometry.
constexpr int kAirplanePoints = 13;
constexpr int kShadowPoints = 8;
constexpr int kBoxPoints = 12;
extern Vector3 pAirplane[kAirplanePoints];
extern Vector3 pAirplaneInWorld[kAirplanePoints];
extern Vector3 pShadowInWorld[kShadowPoints];
extern Vector3 pBox[kBoxPoints];
extern F64 fBoxWidth[kBoxPoints];

// Screen results of the current frame.
extern ScreenPoint iAirplane[kAirplanePoints];
extern ScreenPoint iShadow[kShadowPoints];
extern ScreenPoint xBox[kBoxPoints];
extern int16_t iHorizon;
extern int16_t bAftVisible;
extern int16_t bBottomVisible;
extern int16_t iGraphPage;

// Puts every global back to its initial value (a fresh program start); for
// tests that run several simulations in one process.
void ResetState();
