// Helpers shared by the tests: a fresh program state, a flight ready to
// fly, scripted keys and conversions between F64/F32 and plain doubles.
// Two implementations: test_support.cpp on the whole run layer (a headless
// run), core_support.cpp on the simulation core alone (core_support.h).
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "sim/control/types.h"

// Every global, the graphics device and the keyboard queue as at program
// start; a headless run with no script and no output files.
void FreshStart();
// The state right after start-up with the default airplane and the intro
// screen: world built, graphics on (headless), light grey background, a
// fresh flight.
void StartDefaultFlight();
// Puts each character of keys into the keyboard queue.
void QueueKeys(const std::string& keys);
// One pass of the frame loop: keyboard, flight step, drawing.
void RunFrame();

inline double D(F64 x) { return std::bit_cast<double>(x.ToBits()); }
inline double D(F32 x) { return std::bit_cast<float>(x.ToBits()); }
inline F64 Of(double d) { return F64::FromBits(std::bit_cast<uint64_t>(d)); }
inline F32 OfF(float f) { return F32::FromBits(std::bit_cast<uint32_t>(f)); }
inline Vector3 V(float x, float y, float z) { return Vector3{OfF(x), OfF(y), OfF(z)}; }
