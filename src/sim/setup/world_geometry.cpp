#include "sim/setup/world_geometry.h"

// Each coordinate is the binary32 nearest to the decimal in the comment.

// Body coordinates: x toward the right wing tip, y forward, z up.  Runs of
// points are the polygons: fuselage 0-2, fin 2-4, tailplane 5-8, wing 9-12.
const Vector3 kModelPoints[kAirplanePoints] = {
    {F32::FromBits(0x00000000u), F32::FromBits(0x3f19999au),
     F32::FromBits(0x00000000u)},  // 0, 0.6, 0: nose, upper edge
    {F32::FromBits(0x00000000u), F32::FromBits(0x3f19999au),
     F32::FromBits(0xbe19999au)},  // 0, 0.6, -0.15: under the nose
    {F32::FromBits(0x00000000u), F32::FromBits(0xbf19999au),
     F32::FromBits(0x00000000u)},  // 0, -0.6, 0: tail end
    {F32::FromBits(0x00000000u), F32::FromBits(0xbf19999au),
     F32::FromBits(0x3e4ccccdu)},  // 0, -0.6, 0.2: fin top
    {F32::FromBits(0x00000000u), F32::FromBits(0xbee66666u),
     F32::FromBits(0x00000000u)},  // 0, -0.45, 0: fin front
    {F32::FromBits(0x3e800000u), F32::FromBits(0xbee66666u),
     F32::FromBits(0x00000000u)},  // 0.25, -0.45, 0: tailplane right front
    {F32::FromBits(0x3e800000u), F32::FromBits(0xbf19999au),
     F32::FromBits(0x00000000u)},  // 0.25, -0.6, 0: tailplane right rear
    {F32::FromBits(0xbe800000u), F32::FromBits(0xbf19999au),
     F32::FromBits(0x00000000u)},  // -0.25, -0.6, 0: tailplane left rear
    {F32::FromBits(0xbe800000u), F32::FromBits(0xbee66666u),
     F32::FromBits(0x00000000u)},  // -0.25, -0.45, 0: tailplane left front
    {F32::FromBits(0xbf19999au), F32::FromBits(0x3e99999au),
     F32::FromBits(0x00000000u)},  // -0.6, 0.3, 0: left wing tip, leading edge
    {F32::FromBits(0x3f19999au), F32::FromBits(0x3e99999au),
     F32::FromBits(0x00000000u)},  // 0.6, 0.3, 0: right wing tip, leading edge
    {F32::FromBits(0x3f19999au), F32::FromBits(0x00000000u),
     F32::FromBits(0x00000000u)},  // 0.6, 0, 0: right wing tip, trailing edge
    {F32::FromBits(0xbf19999au), F32::FromBits(0x00000000u),
     F32::FromBits(0x00000000u)},  // -0.6, 0, 0: left wing tip, trailing edge
};

// World coordinates on the ground plane: four poles, two rows of markers.
const Vector3 kSceneryPoints[kBoxPoints] = {
    {F32::FromBits(0xc2480000u), F32::FromBits(0xc1a00000u),
     F32::FromBits(0xc0000000u)},  // -50, -20, -2: pole
    {F32::FromBits(0xc1f00000u), F32::FromBits(0xc2200000u),
     F32::FromBits(0xc0000000u)},  // -30, -40, -2: pole
    {F32::FromBits(0x42200000u), F32::FromBits(0xc2200000u),
     F32::FromBits(0xc0000000u)},  // 40, -40, -2: pole
    {F32::FromBits(0xc2200000u), F32::FromBits(0x42480000u),
     F32::FromBits(0xc0000000u)},  // -40, 50, -2: pole
    {F32::FromBits(0x41000000u), F32::FromBits(0xc0a00000u),
     F32::FromBits(0xc0000000u)},  // 8, -5, -2: marker
    {F32::FromBits(0x41000000u), F32::FromBits(0x41200000u),
     F32::FromBits(0xc0000000u)},  // 8, 10, -2: marker
    {F32::FromBits(0x41000000u), F32::FromBits(0x41c80000u),
     F32::FromBits(0xc0000000u)},  // 8, 25, -2: marker
    {F32::FromBits(0x41000000u), F32::FromBits(0x42200000u),
     F32::FromBits(0xc0000000u)},  // 8, 40, -2: marker
    {F32::FromBits(0x40400000u), F32::FromBits(0xc0a00000u),
     F32::FromBits(0xc0000000u)},  // 3, -5, -2: marker
    {F32::FromBits(0x40400000u), F32::FromBits(0x41200000u),
     F32::FromBits(0xc0000000u)},  // 3, 10, -2: marker
    {F32::FromBits(0x40400000u), F32::FromBits(0x41c80000u),
     F32::FromBits(0xc0000000u)},  // 3, 25, -2: marker
    {F32::FromBits(0x40400000u), F32::FromBits(0x42200000u),
     F32::FromBits(0xc0000000u)},  // 3, 40, -2: marker
};
