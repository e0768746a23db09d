/*
 * Turns the simulation's state after a frame into a table of values indexed by Figure. Start must
 * come first: it empties the table and sets the frame rate and the wanted figures; then Update
 * runs once per frame. Height, climb and position are refreshed each time, while the costlier ones
 * wait on the needed mask. Touchdowns and the way flown around the pilot also depend on what the
 * previous Update left behind.
 */
#include "app/lessons/flight_figures.h"

#include <cstring>

#include "numeric/constants.h"
#include "numeric/trig.h"
#include "sim/control/state.h"

namespace {

constexpr F64 kDegreesPerRadian = F64::FromBits(0x404ca5dc1a63c1f8ull);  // 180 / pi
constexpr F64 kPiExact = F64::FromBits(0x400921fb54442d18ull);
constexpr F64 kHalfPiExact = F64::FromBits(0x3ff921fb54442d18ull);
constexpr F64 kHalfTurn = F64::FromBits(0x4066800000000000ull);  // 180
constexpr F64 kFullTurn = F64::FromBits(0x4076800000000000ull);  // 360
constexpr F64 kPercent = F64::FromBits(0x4059000000000000ull);   // 100
constexpr int kDefaultFps = 30;

struct FigureInfo {
  const char* name;
  const char* unit;
};

// Indexed by the Figure's value, so the rows must keep the order of the enum.
constexpr FigureInfo kFigures[kFigureCount] = {
    {"height", "m"},      {"speed", "m/s"},     {"climb", "m/s"},
    {"distance", "m"},    {"throttle", "%"},    {"bank", "deg"},
    {"pitch", "deg"},     {"towards", "deg"},   {"around", "deg"},
    {"time", "s"},        {"x", "m"},           {"y", "m"},
    {"ground", ""},       {"crashed", ""},      {"touchdown_speed", "m/s"},
    {"touchdown_x", "m"}, {"touchdown_y", "m"},
};

F64 Length(F64 x, F64 y, F64 z) { return Sqrt(x * x + y * y + z * z); }

F64 Abs(F64 value) { return value < kZero ? -value : value; }

// A change of bearing, taken the short way round (-180 to 180).
F64 Wrapped(F64 change) {
  // From a bearing of 179 to -179 the plain change is -358, which becomes 2. One correction is
  // enough, as two bearings within -180 to 180 differ by 360 at most.
  if (change > kHalfTurn) return change - kFullTurn;
  if (change < -kHalfTurn) return change + kFullTurn;
  return change;
}

}  // namespace

const char* FigureName(Figure figure) {
  const int index = static_cast<int>(figure);
  return index < kFigureCount ? kFigures[index].name : nullptr;
}

const char* FigureUnit(Figure figure) { return kFigures[static_cast<int>(figure)].unit; }

bool FigureFromName(const char* begin, const char* end, Figure& figure) {
  const size_t length = static_cast<size_t>(end - begin);
  for (int k = 0; k < kFigureCount; ++k) {
    // The name in the text has no terminating zero, so lengths must agree before the bytes are
    // compared.
    if (std::strlen(kFigures[k].name) == length &&
        std::memcmp(kFigures[k].name, begin, length) == 0) {
      figure = static_cast<Figure>(k);
      return true;
    }
  }
  return false;
}

// An arctangent alone covers only -90 to 90, so for negative x half a turn is added with the sign
// of y: y = 1, x = -1 gives -45 + 180 = 135. x = 0 is kept away from the division, and 0, 0 gives
// 0.
F64 AngleDegrees(F64 y, F64 x) {
  F64 radians = kZero;
  if (x > kZero) {
    radians = Atan(y / x);
  } else if (x < kZero) {
    radians = Atan(y / x) + (y < kZero ? -kPiExact : kPiExact);
  } else if (y > kZero) {
    radians = kHalfPiExact;
  } else if (y < kZero) {
    radians = -kHalfPiExact;
  }
  return radians * kDegreesPerRadian;
}

void FlightFigures::Start(int fps, uint32_t needed) {
  fps_ = F64FromInt(fps > 0 ? fps : kDefaultFps);
  needed_ = needed;
  has_bearing_ = false;
  was_airborne_ = false;
  frames_ = 0;
  // Zero over zero is NaN, which marks a figure as having no value yet.
  const F64 none = kZero / kZero;
  for (F64& value : values_) value = none;
  around_ = kZero;
  values_[static_cast<int>(Figure::kAround)] = kZero;
}

// The angles and lengths cost a square root or an arctangent each: only
// the figures the lesson uses are computed.
void FlightFigures::UpdateAngles() {
  F64* v = values_;
  const Vector3& p = pAirplanePosition;
  const Vector3& nose = aFlyer[0];
  if (Needs(Figure::kDistance))
    v[static_cast<int>(Figure::kDistance)] = Sqrt(F64(p.x) * p.x + F64(p.y) * p.y);
  // Abs drops the side of the bank, and a negative aFlyer[2].z takes the angle past 90: 0.5 and
  // -0.5 give 135.
  if (Needs(Figure::kBank))
    v[static_cast<int>(Figure::kBank)] = AngleDegrees(Abs(aFlyer[1].z), aFlyer[2].z);
  if (Needs(Figure::kPitch)) {
    v[static_cast<int>(Figure::kPitch)] =
        AngleDegrees(nose.z, Sqrt(F64(nose.x) * nose.x + F64(nose.y) * nose.y));
  }
  if (Needs(Figure::kTowards)) {
    // The nose's horizontal direction against the way to the pilot, -p.
    const F64 cross = F64(p.x) * nose.y - F64(p.y) * nose.x;
    // cross and dot have the same scale, so neither vector needs unit length. With p = (100, 0)
    // and a nose of (-1, 0), dot is 100 and the angle 0; a nose of (1, 0) gives 180.
    const F64 dot = -(F64(p.x) * nose.x + F64(p.y) * nose.y);
    v[static_cast<int>(Figure::kTowards)] = Abs(AngleDegrees(cross, dot));
  }
  if (Needs(Figure::kAround)) {
    // The first frame only records its bearing. Later changes are summed with their sign, so the
    // total can pass 360, and flying back the other way takes degrees off again.
    const F64 bearing = AngleDegrees(p.y, p.x);
    // Either way round counts.
    if (has_bearing_) around_ = around_ + Wrapped(bearing - last_bearing_);
    v[static_cast<int>(Figure::kAround)] = Abs(around_);
    last_bearing_ = bearing;
    has_bearing_ = true;
  }
}

void FlightFigures::Update() {
  F64* v = values_;
  const Vector3& p = pAirplanePosition;
  const Vector3& s = vSpeedVector;
  const F64 height = F64(p.z) - F64(kGroundLevelF32);
  // Counted before the time is computed, so the first Update after Start gives 1 / fps seconds,
  // not 0.
  ++frames_;
  v[static_cast<int>(Figure::kHeight)] = height;
  if (Needs(Figure::kSpeed) || Needs(Figure::kTouchdownSpeed))
    v[static_cast<int>(Figure::kSpeed)] = Length(s.x, s.y, s.z) * fps_;
  // The speed vector is a distance per frame: 0.5 at 30 frames per second is 15 m/s.
  v[static_cast<int>(Figure::kClimb)] = F64(s.z) * fps_;
  v[static_cast<int>(Figure::kThrottle)] = fEnginePower * kPercent;
  UpdateAngles();
  if (Needs(Figure::kTime)) v[static_cast<int>(Figure::kTime)] = F64FromInt(frames_) / fps_;
  v[static_cast<int>(Figure::kX)] = p.x;
  v[static_cast<int>(Figure::kY)] = p.y;
  const bool airborne = height > kZero;
  v[static_cast<int>(Figure::kGround)] = airborne ? kZero : kOne;
  v[static_cast<int>(Figure::kCrashed)] = bCrash != 0 ? kOne : kZero;
  // Needs an earlier Update in the air, so starting on the ground is no touchdown, nor is a crash.
  // A later landing overwrites these values. kSpeed must already hold this frame's speed, which is
  // why asking for kTouchdownSpeed alone computes it too.
  if (was_airborne_ && !airborne && bCrash == 0) {
    v[static_cast<int>(Figure::kTouchdownSpeed)] = v[static_cast<int>(Figure::kSpeed)];
    v[static_cast<int>(Figure::kTouchdownX)] = p.x;
    v[static_cast<int>(Figure::kTouchdownY)] = p.y;
  }
  was_airborne_ = airborne;
}
