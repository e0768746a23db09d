// The whole shared simulation state: plain globals with static storage,
// nothing allocated at run time.  Every global is one row of
// WINGSIM_STATE_GLOBALS, and the declarations, the definitions, the reset
// and the flight-start snapshot are all made from that list, so a global
// added there is declared, defined, reset and kept by the replay at once.
// Nothing else is simulation state: a global declared outside the list
// would be missed by the reset and by the replay's jump back.
#pragma once

#include <cstdint>
#include <type_traits>

#include "numeric/constants.h"
#include "sim/control/types.h"

constexpr int kAirplanePoints = 13;
constexpr int kShadowPoints = 8;
constexpr int kBoxPoints = 12;

// X(type, name, initial): one row per global.  An array's type carries its
// length (every element starts at `initial`).  The comment on each group
// says who writes it.
// clang-format off
#define WINGSIM_STATE_GLOBALS(X)                                                          \
  /* Airplane parameters, read from the airplane file at start-up. */                    \
  X(F64, fA, kDefaultA)                    /* engine thrust factor */                    \
  X(F64, fB, kDefaultB)                    /* drag; times 10 after a crash, reset */     \
  X(F64, fC, kDefaultC)                    /* lift factor */                             \
  X(F64, fD, kDefaultD)                    /* gravity, taken once into vGravityVector */ \
  X(F64, fE, kDefaultE)                    /* aileron (roll) factor */                   \
  X(F64, fF, kDefaultF)                    /* elevator factor */                         \
  X(F64, fG, kDefaultG)                    /* projection scale in pixels (the zoom) */   \
  X(F64, fBBackup, F64())                  /* fB at the end of start-up */               \
  X(F64, fGBackup, F64())                  /* fG at the end of start-up */               \
  /* Controls and flags. */                                                              \
  X(F64, fStickXPos, F64())                /* aileron stick, positive = to the left */   \
  X(F64, fStickYPos, F64())                /* elevator stick, positive = forward */      \
  X(F64, fEnginePower, F64())              /* throttle, 0 to 1 */                        \
  X(int16_t, bQuit, 0)                     /* leave the frame loop */                    \
  X(int16_t, bCrash, 0)                    /* crashed; most keys ignored until reset */  \
  /* Airplane state and this frame's forces. */                                          \
  X(Vector3, pAirplanePosition, Vector3{})                                               \
  X(Vector3, vOldSpeedVector, Vector3{})                                                 \
  X(Vector3, vSpeedVector, Vector3{})                                                    \
  X(Vector3[3], aFlyer, Vector3{})         /* forward, right wing, up; unit vectors */   \
  X(Vector3, vEngineVector, Vector3{})                                                   \
  X(Vector3, vLiftVector, Vector3{})                                                     \
  X(Vector3, vDragVector, Vector3{})                                                     \
  X(Vector3, vElevatorVector, Vector3{})                                                 \
  X(Vector3, vGravityVector, Vector3{})                                                  \
  /* World geometry. */                                                                  \
  X(Vector3[kAirplanePoints], pAirplane, Vector3{})                                      \
  X(Vector3[kAirplanePoints], pAirplaneInWorld, Vector3{})                               \
  X(Vector3[kShadowPoints], pShadowInWorld, Vector3{})                                   \
  X(Vector3[kBoxPoints], pBox, Vector3{})                                                \
  X(F64[kBoxPoints], fBoxWidth, F64())                                                   \
  /* Screen results of the current frame. */                                            \
  X(ScreenPoint[kAirplanePoints], iAirplane, ScreenPoint{})                              \
  X(ScreenPoint[kShadowPoints], iShadow, ScreenPoint{})                                  \
  X(ScreenPoint[kBoxPoints], xBox, ScreenPoint{})                                        \
  X(int16_t, iHorizon, 0)                                                                \
  X(int16_t, bAftVisible, 1)                                                             \
  X(int16_t, bBottomVisible, 0)                                                          \
  X(int16_t, iGraphPage, 0)
// clang-format on

// The type of a row: type_identity_t lets an array type such as
// Vector3[3] stand before the name it declares.
template <typename Row>
using StateGlobalType = std::type_identity_t<Row>;

#define WINGSIM_DECLARE_STATE_GLOBAL(type, name, initial) extern StateGlobalType<type> name;
WINGSIM_STATE_GLOBALS(WINGSIM_DECLARE_STATE_GLOBAL)
#undef WINGSIM_DECLARE_STATE_GLOBAL

// Puts every global back to its initial value (a fresh program start); for
// tests that run several simulations in one process.
void ResetState();
