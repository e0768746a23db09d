#include "sim/flight/move_airplane.h"

#include "numeric/constants.h"
#include "sim/control/state.h"
#include "sim/flight/project_scene.h"
#include "sim/geometry/vector_math.h"

namespace {

constexpr F64 kInfinity = F64::FromBits(0x7ff0000000000000ull);

// Scales v to unit length.  A vector whose length is zero or not a finite
// positive number has no direction: the axis then keeps its previous value,
// so no NaN ever enters the attitude.
void NormaliseInto(const Vector3& v, Vector3& axis) {
  const F64 length = VectorLength(v);
  if (!(length > kZero && length < kInfinity)) return;
  // One divisor prepared for the three quotients: each has the bits of its
  // own division.
  const F64Divisor divisor(length);
  axis = Vector3{ToF32(v.x / divisor), ToF32(v.y / divisor), ToF32(v.z / divisor)};
}

// along * a * b, per component, multiplied left to right.
Vector3 Scaled(const Vector3& along, F64 a, F64 b) {
  return Vector3{ToF32(along.x * a * b), ToF32(along.y * a * b), ToF32(along.z * a * b)};
}

void FormForces(F64 airspeed) {
  const Vector3& forward = aFlyer[0];
  const Vector3& up = aFlyer[2];
  vEngineVector = Scaled(forward, fEnginePower, fA);
  vLiftVector = Scaled(up, airspeed, fC);
  const Vector3 backward{ToF32(-F64(forward.x)), ToF32(-F64(forward.y)), ToF32(-F64(forward.z))};
  vDragVector = Scaled(backward, airspeed, fB);
  const F64 push = -fStickYPos;
  vElevatorVector = Vector3{ToF32(up.x * airspeed * push * fF), ToF32(up.y * airspeed * push * fF),
                            ToF32(up.z * airspeed * push * fF)};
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

void TurnAttitude(F64 airspeed) {
  Vector3 t;
  NormaliseInto(vSpeedVector, aFlyer[0]);
  NormalVector(aFlyer[0], aFlyer[2], t);
  NormaliseInto(t, aFlyer[1]);
  if (fStickXPos != kZero) {
    const Vector3 &wing = aFlyer[1], &up = aFlyer[2];
    const F64 roll = fStickXPos;
    t = Vector3{ToF32(F64(wing.x) + up.x * airspeed * roll * fE),
                ToF32(F64(wing.y) + up.y * airspeed * roll * fE),
                ToF32(F64(wing.z) + up.z * airspeed * roll * fE)};
    NormaliseInto(t, aFlyer[1]);
  }
  NormalVector(aFlyer[1], aFlyer[0], t);
  NormaliseInto(t, aFlyer[2]);
}

}  // namespace

void MoveAirplane() {
  const F64 airspeed = VectorLength(vOldSpeedVector);
  FormForces(airspeed);
  Integrate();
  HandleGroundContact();
  TurnAttitude(airspeed);
  vOldSpeedVector = vSpeedVector;
  ProjectScene();
}
