#include "sim/flight/move_airplane.h"

#include <cstdint>

#include "numeric/constants.h"
#include "sim/control/state.h"
#include "sim/flight/project_scene.h"
#include "sim/geometry/vector_math.h"

namespace {

constexpr F64 kInfinity = F64::FromBits(0x7ff0000000000000ull);

// Scales v to unit length.  A vector whose length is zero or not a finite
// positive number has no direction: the axis then keeps its previous value,
// so no NaN ever enters the attitude.  Returns the length.
F64 NormaliseInto(const Vector3& v, Vector3& axis) {
  const F64 length = VectorLength(v);
  if (!(length > kZero && length < kInfinity)) return length;
  // One divisor prepared for the three quotients: each has the bits of its
  // own division.
  const F64Divisor divisor(length);
  axis = Vector3{ToF32(v.x / divisor), ToF32(v.y / divisor), ToF32(v.z / divisor)};
  return length;
}

// The velocity's length from the turn, with the velocity's bits.  The next
// step's airspeed is the length of the same velocity (it becomes the old
// one), so it is taken from here unless the velocity was set in between:
// the same bits always give the same length.
struct KeptLength {
  uint32_t x = 0, y = 0, z = 0;
  F64 length;
  bool kept = false;
};

KeptLength keptSpeed;

void KeepSpeedLength(const Vector3& v, F64 length) {
  keptSpeed = KeptLength{v.x.ToBits(), v.y.ToBits(), v.z.ToBits(), length, true};
}

F64 SpeedLength(const Vector3& v) {
  if (keptSpeed.kept && keptSpeed.x == v.x.ToBits() && keptSpeed.y == v.y.ToBits() &&
      keptSpeed.z == v.z.ToBits()) {
    return keptSpeed.length;
  }
  return VectorLength(v);
}

// along * a * b, per component, multiplied left to right.
Vector3 Scaled(const Vector3& along, F64 a, F64 b) {
  return Vector3{ToF32(along.x * a * b), ToF32(along.y * a * b), ToF32(along.z * a * b)};
}

// The up axis times the airspeed, in binary64: the lift, the elevator and
// the roll all start from these products, and the up axis does not change
// between the forces and the turn, so they are formed once a step.
struct UpTimesSpeed {
  F64 x, y, z;
};

UpTimesSpeed FormUpTimesSpeed(const Vector3& up, F64 airspeed) {
  return UpTimesSpeed{up.x * airspeed, up.y * airspeed, up.z * airspeed};
}

void FormForces(F64 airspeed, const UpTimesSpeed& upSpeed) {
  const Vector3& forward = aFlyer[0];
  vEngineVector = Scaled(forward, fEnginePower, fA);
  vLiftVector = Vector3{ToF32(upSpeed.x * fC), ToF32(upSpeed.y * fC), ToF32(upSpeed.z * fC)};
  const Vector3 backward{ToF32(-F64(forward.x)), ToF32(-F64(forward.y)), ToF32(-F64(forward.z))};
  vDragVector = Scaled(backward, airspeed, fB);
  const F64 push = -fStickYPos;
  vElevatorVector = Vector3{ToF32(upSpeed.x * push * fF), ToF32(upSpeed.y * push * fF),
                            ToF32(upSpeed.z * push * fF)};
}

// The new velocity is summed in binary64 and rounded once per component.
F32 SumOfVelocityTerms(F32 old, F32 engine, F32 lift, F32 drag, F32 gravity, F32 elevator) {
  return ToF32(F64(old) + engine + lift + drag + gravity + elevator);
}

void Integrate() {
  const Vector3 &o = vOldSpeedVector, &e = vEngineVector, &l = vLiftVector;
  const Vector3 &d = vDragVector, &g = vGravityVector, &el = vElevatorVector;
  vSpeedVector.x = SumOfVelocityTerms(o.x, e.x, l.x, d.x, g.x, el.x);
  vSpeedVector.y = SumOfVelocityTerms(o.y, e.y, l.y, d.y, g.y, el.y);
  vSpeedVector.z = SumOfVelocityTerms(o.z, e.z, l.z, d.z, g.z, el.z);
  pAirplanePosition.x = ToF32(F64(pAirplanePosition.x) + vSpeedVector.x);
  pAirplanePosition.y = ToF32(F64(pAirplanePosition.y) + vSpeedVector.y);
  pAirplanePosition.z = ToF32(F64(pAirplanePosition.z) + vSpeedVector.z);
}

// Below the ground the airplane is put back on it; a hard contact is a
// crash, which happens once per flight.  The crash step keeps its vertical
// speed, and so does every contact while crashed.
void HandleGroundContact() {
  if (!(F64(pAirplanePosition.z) < kGroundLevel)) return;
  pAirplanePosition.z = kGroundLevelF32;
  if (F64(vSpeedVector.z) < kCrashSpeed && bCrash == 0) {
    fB = fB * kTen;
    fStickYPos = kZero;
    fStickXPos = kOne;
    fEnginePower = kZero;
    bCrash = 1;
  }
  if (bCrash == 0) vSpeedVector.z = kZeroF32;
}

void TurnAttitude(const UpTimesSpeed& upSpeed) {
  Vector3 t;
  KeepSpeedLength(vSpeedVector, NormaliseInto(vSpeedVector, aFlyer[0]));
  NormalVector(aFlyer[0], aFlyer[2], t);
  NormaliseInto(t, aFlyer[1]);
  if (fStickXPos != kZero) {
    const Vector3& wing = aFlyer[1];
    const F64 roll = fStickXPos;
    t = Vector3{ToF32(F64(wing.x) + upSpeed.x * roll * fE),
                ToF32(F64(wing.y) + upSpeed.y * roll * fE),
                ToF32(F64(wing.z) + upSpeed.z * roll * fE)};
    NormaliseInto(t, aFlyer[1]);
  }
  NormalVector(aFlyer[1], aFlyer[0], t);
  NormaliseInto(t, aFlyer[2]);
}

}  // namespace

void MoveAirplane() {
  const F64 airspeed = SpeedLength(vOldSpeedVector);
  const UpTimesSpeed upSpeed = FormUpTimesSpeed(aFlyer[2], airspeed);
  FormForces(airspeed, upSpeed);
  Integrate();
  HandleGroundContact();
  TurnAttitude(upSpeed);
  vOldSpeedVector = vSpeedVector;
  ProjectScene();
}
