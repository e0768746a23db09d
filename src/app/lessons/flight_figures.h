// The figures of a flight that a lesson judges, computed from the
// simulation's state after a frame in its own number type, so both programs
// get the same bits.  Lengths in metres, speeds in metres per second at the
// run's frame rate, angles in degrees.
#pragma once

#include <cstdint>

#include "numeric/number.h"

enum class Figure : uint8_t {
  kHeight,    // above the ground: 0 when resting on it
  kSpeed,     // airspeed
  kClimb,     // vertical speed, up positive
  kDistance,  // horizontal distance from the pilot
  kThrottle,  // 0 to 100
  kBank,      // how far the wings are from level, 0 to 180
  kPitch,     // the nose above (positive) or below the horizon, -90 to 90
  // The angle between the horizontal flight path and the way to the pilot:
  // 0 flying straight at the pilot, 180 straight away.
  kTowards,
  kAround,  // degrees flown around the pilot since the student took over
  kTime,    // seconds since the student took over
  kX,
  kY,
  kGround,          // 1 on the ground, else 0
  kCrashed,         // 1 while crashed, else 0
  kTouchdownSpeed,  // at the last touchdown (NaN before one)
  kTouchdownX,
  kTouchdownY,
  kCount
};

constexpr int kFigureCount = static_cast<int>(Figure::kCount);
constexpr uint32_t kAllFigures = (uint32_t{1} << kFigureCount) - 1;

constexpr uint32_t FigureBit(Figure figure) { return uint32_t{1} << static_cast<int>(figure); }

// The figure's name in lesson files; nullptr past the last.
const char* FigureName(Figure figure);
// The unit shown after its value ("m", "m/s", "%", "°" as "deg", "s", "").
const char* FigureUnit(Figure figure);
// false when the name is no figure.
bool FigureFromName(const char* begin, const char* end, Figure& figure);

// The figures of a flight, updated once per frame.
class FlightFigures {
 public:
  // Starts counting time and the way around the pilot from this frame on.
  // needed: the figures to compute (FigureBit of each); the others stay
  // NaN, but for the cheap ones, which are always computed.
  void Start(int fps, uint32_t needed = kAllFigures);
  // Reads the state after a frame; frames counts the frames since Start.
  void Update();
  F64 Get(Figure figure) const { return values_[static_cast<int>(figure)]; }
  int32_t frames() const { return frames_; }

 private:
  bool Needs(Figure figure) const { return (needed_ & FigureBit(figure)) != 0; }
  void UpdateAngles();

  F64 values_[kFigureCount];
  uint32_t needed_ = kAllFigures;
  F64 fps_;
  F64 last_bearing_;
  F64 around_;  // signed: positive anticlockwise seen from above
  bool has_bearing_ = false;
  bool was_airborne_ = false;
  int32_t frames_ = 0;
};

// atan2 in degrees (-180 to 180), from the simulation's own atan.
F64 AngleDegrees(F64 y, F64 x);
