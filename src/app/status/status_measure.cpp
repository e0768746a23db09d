#include "app/status/status_measure.h"

#include "numeric/constants.h"
#include "sim/control/state.h"

namespace {

constexpr F64 kHundred = F64::FromBits(0x4059000000000000ull);  // 100.0
constexpr int kDefaultFps = 30;

// The resting height is stored as a binary32: adding its value back makes
// an airplane on the ground exactly 0.
F64 Height() { return F64(pAirplanePosition.z) - F64(kGroundLevelF32); }

F64 Tenths(F64 x) { return x * kTen; }

}  // namespace

int32_t RoundToInt32(F64 x) {
  const uint64_t bits = x.ToBits();
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (exponent == 0x7ff && fraction != 0) return 0;
  // 2^31 and above (also infinity) saturate.
  if (exponent >= 1023 + 31) return negative ? INT32_MIN : INT32_MAX;
  // Below one half (also zero and subnormals) rounds to 0.
  if (exponent < 1022) return 0;
  const uint64_t significand = fraction | (uint64_t{1} << 52);
  const int shift = 1075 - exponent;  // 22 to 53: the value is significand / 2^shift
  const uint64_t rounded = (significand + (uint64_t{1} << (shift - 1))) >> shift;
  const int64_t value = static_cast<int64_t>(rounded);
  if (negative) return value > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

bool AirplaneInAir() { return Height() > kZero; }

StatusFigures MeasureStatus(FlightPhase phase, int fps) {
  const Vector3& v = vSpeedVector;
  const Vector3& p = pAirplanePosition;
  const F64 speed = Sqrt(F64(v.x) * F64(v.x) + F64(v.y) * F64(v.y) + F64(v.z) * F64(v.z));
  const F64 distance = Sqrt(F64(p.x) * F64(p.x) + F64(p.y) * F64(p.y));
  StatusFigures figures;
  figures.phase = phase;
  figures.height_tenths = RoundToInt32(Tenths(Height()));
  figures.speed_tenths = RoundToInt32(Tenths(speed * F64FromInt(fps > 0 ? fps : kDefaultFps)));
  figures.throttle_percent = RoundToInt32(fEnginePower * kHundred);
  figures.distance_tenths = RoundToInt32(Tenths(distance));
  return figures;
}
