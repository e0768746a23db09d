// Every decimal constant of the simulation as the binary64 (or binary32)
// nearest to it, spelled as bits so that neither backend has to convert a
// decimal at run time.  A test checks each against the decimal it stands for.
#pragma once

#include "numeric/number.h"

constexpr F64 kDefaultA = F64::FromBits(0x3f747ae147ae147bull);           // 0.005
constexpr F64 kDefaultB = F64::FromBits(0x3f847ae147ae147bull);           // 0.01
constexpr F64 kDefaultC = F64::FromBits(0x3f50624dd2f1a9fcull);           // 0.001
// The same bits as kDefaultB under a name of its own, so changing one leaves the other.
constexpr F64 kDefaultD = F64::FromBits(0x3f847ae147ae147bull);           // 0.01
constexpr F64 kDefaultE = F64::FromBits(0x3fc999999999999aull);           // 0.2
constexpr F64 kDefaultF = F64::FromBits(0x3fb999999999999aull);           // 0.1
// A power of two shows how the bits read: the top digits 0x407 are 1031, less the bias 1023 gives
// 8, and with a zero fraction the value is 2^8.
constexpr F64 kDefaultG = F64::FromBits(0x4070000000000000ull);           // 256.0
// The decimals stop after seven places, a little below the true multiples of pi. kHalfPi, kPi and
// kTwoPi share the fraction digits 921fb4d12d84a and differ only in exponent, so doubling one
// gives the next exactly.
constexpr F64 kHalfPi = F64::FromBits(0x3ff921fb4d12d84aull);             // 1.5707963
constexpr F64 kPi = F64::FromBits(0x400921fb4d12d84aull);                 // 3.1415926
// Not the same as computing 3 * kHalfPi: that product lies halfway between the doubles ending in
// 2237 and 2238, and ties to even would pick 2238, one unit above this.
constexpr F64 kThreeHalvesPi = F64::FromBits(0x4012d97c79ce2237ull);      // 4.7123889
constexpr F64 kTwoPi = F64::FromBits(0x401921fb4d12d84aull);              // 6.2831852
constexpr F64 kCentreColumn = F64::FromBits(0x4074000000000000ull);       // 320.0
constexpr F64 kCentreRow = F64::FromBits(0x405b800000000000ull);          // 110.0
constexpr F64 kRowFactor = F64::FromBits(0xbfe7555551c112daull);          // -0.72916666
constexpr F64 kControlStep = F64::FromBits(0x3fb999999999999aull);        // 0.1
constexpr F64 kZero = F64::FromBits(0x0000000000000000ull);               // 0.0
constexpr F64 kOne = F64::FromBits(0x3ff0000000000000ull);                // 1.0
constexpr F64 kMinusOne = F64::FromBits(0xbff0000000000000ull);           // -1.0
constexpr F64 kTwo = F64::FromBits(0x4000000000000000ull);                // 2.0
constexpr F64 kSix = F64::FromBits(0x4018000000000000ull);                // 6.0
constexpr F64 kTen = F64::FromBits(0x4024000000000000ull);                // 10.0
constexpr F64 kThrottleHigh = F64::FromBits(0x3feccccccccccccdull);       // 0.9
// Rounded away from zero, so a hair below -1.8, while kGroundLevelF32 is rounded toward zero and
// lies a hair above. Widened to binary64, that one does not compare equal to this.
constexpr F64 kGroundLevel = F64::FromBits(0xbffccccccccccccdull);        // -1.8
constexpr F64 kCrashSpeed = F64::FromBits(0xbf9eb851eb851eb8ull);         // -0.03
constexpr F64 kThrottleBarLength = F64::FromBits(0x4073600000000000ull);  // 310.0
constexpr F64 kStickMarkerScale = F64::FromBits(0x4024000000000000ull);   // 10.0
constexpr F64 kPoleHeightScale = F64::FromBits(0x403e000000000000ull);    // 30.0
constexpr F64 kHorizonFar = F64::FromBits(0x409f400000000000ull);         // 2000.0
constexpr F64 kGroundPlane = F64::FromBits(0xc000000000000000ull);        // -2.0

constexpr F32 kTargetXSubstitute = F32::FromBits(0x358637bdu);  // 0.000001
constexpr F32 kStartSpeedY = F32::FromBits(0x3c23d70au);        // 0.01
constexpr F32 kGroundLevelF32 = F32::FromBits(0xbfe66666u);     // -1.8
constexpr F32 kStartX = F32::FromBits(0x40600000u);             // 3.5
constexpr F32 kStartY = F32::FromBits(0xc0800000u);             // -4.0
// -2.0 is exact in both widths, so this equals kGroundPlane when widened, unlike the -1.8 pair.
constexpr F32 kGroundPlaneF32 = F32::FromBits(0xc0000000u);     // -2.0
constexpr F32 kOneF32 = F32::FromBits(0x3f800000u);             // 1.0
constexpr F32 kZeroF32 = F32::FromBits(0x00000000u);            // 0.0
