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
  axis = Vector3{ToF32(Unpack(v.x) / divisor), ToF32(Unpack(v.y) / divisor),
                 ToF32(Unpack(v.z) / divisor)};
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

// along * a * b, per component, multiplied left to right.  The steps of
// the flight are chains of unpacked operands: the same operations rounded
// at the same points, without packing between them.
Vector3 Scaled(const Vector3& along, F64 a, F64 b) {
  const F64Unpacked ua = Unpack(a), ub = Unpack(b);
  return Vector3{ToF32(Unpack(along.x) * ua * ub), ToF32(Unpack(along.y) * ua * ub),
                 ToF32(Unpack(along.z) * ua * ub)};
}

// The up axis times the airspeed, in binary64: the lift, the elevator and
// the roll all start from these products, and the up axis does not change
// between the forces and the turn, so they are formed once a step.
struct UpTimesSpeed {
  F64Unpacked x, y, z;
};

UpTimesSpeed FormUpTimesSpeed(const Vector3& up, F64 airspeed) {
  const F64Unpacked speed = Unpack(airspeed);
  return UpTimesSpeed{Unpack(up.x) * speed, Unpack(up.y) * speed, Unpack(up.z) * speed};
}

void FormForces(F64 airspeed, const UpTimesSpeed& upSpeed) {
  const Vector3& forward = aFlyer[0];
  vEngineVector = Scaled(forward, fEnginePower, fA);
  const F64Unpacked c = Unpack(fC);
  vLiftVector = Vector3{ToF32(upSpeed.x * c), ToF32(upSpeed.y * c), ToF32(upSpeed.z * c)};
  const Vector3 backward{ToF32(-F64(forward.x)), ToF32(-F64(forward.y)), ToF32(-F64(forward.z))};
  vDragVector = Scaled(backward, airspeed, fB);
  const F64Unpacked push = Unpack(-fStickYPos), f = Unpack(fF);
  vElevatorVector = Vector3{ToF32(upSpeed.x * push * f), ToF32(upSpeed.y * push * f),
                            ToF32(upSpeed.z * push * f)};
}

// The new velocity is summed in binary64 and rounded once per component.
F32 SumOfVelocityTerms(F32 old, F32 engine, F32 lift, F32 drag, F32 gravity, F32 elevator) {
  return ToF32(Unpack(old) + Unpack(engine) + Unpack(lift) + Unpack(drag) + Unpack(gravity) +
               Unpack(elevator));
}

void Integrate() {
  const Vector3 &o = vOldSpeedVector, &e = vEngineVector, &l = vLiftVector;
  const Vector3 &d = vDragVector, &g = vGravityVector, &el = vElevatorVector;
  vSpeedVector.x = SumOfVelocityTerms(o.x, e.x, l.x, d.x, g.x, el.x);
  vSpeedVector.y = SumOfVelocityTerms(o.y, e.y, l.y, d.y, g.y, el.y);
  vSpeedVector.z = SumOfVelocityTerms(o.z, e.z, l.z, d.z, g.z, el.z);
  Vector3& p = pAirplanePosition;
  p.x = ToF32(Unpack(p.x) + Unpack(vSpeedVector.x));
  p.y = ToF32(Unpack(p.y) + Unpack(vSpeedVector.y));
  p.z = ToF32(Unpack(p.z) + Unpack(vSpeedVector.z));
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
    const F64Unpacked roll = Unpack(fStickXPos), e = Unpack(fE);
    t = Vector3{ToF32(Unpack(wing.x) + upSpeed.x * roll * e),
                ToF32(Unpack(wing.y) + upSpeed.y * roll * e),
                ToF32(Unpack(wing.z) + upSpeed.z * roll * e)};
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
