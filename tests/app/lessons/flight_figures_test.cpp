// The figures a lesson judges, from chosen states: the angles in every
// quadrant, the way round the pilot either way, and the touchdown.
#include "app/lessons/flight_figures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "sim/control/state.h"

namespace {

// Goes through the bits to the machine's own double, which gtest can compare and print.
double Host(F64 value) { return std::bit_cast<double>(value.ToBits()); }

// Rounds to single precision before taking the bits, so sqrt(0.5) reaches the state slightly off;
// this is one reason the figures are compared within a tolerance.
F32 Single(double value) {
  return F32::FromBits(std::bit_cast<uint32_t>(static_cast<float>(value)));
}

Vector3 Vector(double x, double y, double z) { return {Single(x), Single(y), Single(z)}; }

// Puts the airplane at (x, y, height) with its nose along forward and its
// right wing along right (up completes them), moving at speed per frame.
void Place(double x, double y, double height, Vector3 forward, Vector3 right, double speed = 0) {
  ResetState();
  // The height figure counts from 1.8 (as a float) below zero: height 0 is stored as z = -1.8 and
  // is expected to read as on the ground.
  pAirplanePosition = Vector(x, y, height - 1.7999999523162842);
  aFlyer[0] = forward;
  aFlyer[1] = right;
  const double fx = Host(F64(forward.x)), fy = Host(F64(forward.y)), fz = Host(F64(forward.z));
  const double rx = Host(F64(right.x)), ry = Host(F64(right.y)), rz = Host(F64(right.z));
  // Up is right cross forward: right (1, 0, 0) and forward (0, 1, 0) give (0, 0, 1). Swapping the
  // two would turn the airplane's up vector over.
  aFlyer[2] = Vector(ry * fz - rz * fy, rz * fx - rx * fz, rx * fy - ry * fx);
  vSpeedVector = Vector(fx * speed, fy * speed, fz * speed);
}

// AngleDegrees takes y before x, as atan2 does. The negative x axis must give 180 and not -180,
// and (0, 0) must give 0 rather than NaN.
TEST(AngleDegreesTest, EveryQuadrantAndTheAxes) {
  const struct {
    double y, x, degrees;
  } cases[] = {{0, 1, 0},      {1, 1, 45},   {1, 0, 90},   {1, -1, 135}, {0, -1, 180},
               {-1, -1, -135}, {-1, 0, -90}, {-1, 1, -45}, {0, 0, 0}};
  for (const auto& c : cases) {
    const double got = Host(AngleDegrees(F64::FromBits(std::bit_cast<uint64_t>(c.y)),
                                         F64::FromBits(std::bit_cast<uint64_t>(c.x))));
    EXPECT_NEAR(got, c.degrees, 1e-9) << c.y << ", " << c.x;
  }
}

// The pilot stands at the origin. Distance and the angle towards the pilot are taken level: at 10
// up and 50 away the distance is 50, not 50.99, and a nose 45 up but pointing away still gives
// 180. Bank has no sign, so left and right both give 45, while pitch is negative with the nose
// down.
TEST(FlightFiguresTest, AttitudeAndTheWayToThePilot) {
  const double s = std::sqrt(0.5);
  const struct {
    const char* what;
    double x, y, height;
    Vector3 forward, right;
    double bank, pitch, towards;
  } cases[] = {
      {"level, flying away north", 0, 50, 10, Vector(0, 1, 0), Vector(1, 0, 0), 0, 0, 180},
      {"level, flying at the pilot", 0, 50, 10, Vector(0, -1, 0), Vector(-1, 0, 0), 0, 0, 0},
      {"banked 45 right, crossing", 50, 0, 10, Vector(0, 1, 0), Vector(s, 0, -s), 45, 0, 90},
      {"banked 45 left", 50, 0, 10, Vector(0, 1, 0), Vector(s, 0, s), 45, 0, 90},
      {"inverted", 0, 50, 10, Vector(0, 1, 0), Vector(-1, 0, 0), 180, 0, 180},
      {"nose up 45", 0, 50, 10, Vector(0, s, s), Vector(1, 0, 0), 0, 45, 180},
      {"nose down 45", 0, 50, 10, Vector(0, -s, -s), Vector(-1, 0, 0), 0, -45, 0},
  };
  for (const auto& c : cases) {
    Place(c.x, c.y, c.height, c.forward, c.right);
    FlightFigures figures;
    figures.Start(30);
    figures.Update();
    EXPECT_NEAR(Host(figures.Get(Figure::kBank)), c.bank, 1e-4) << c.what;
    EXPECT_NEAR(Host(figures.Get(Figure::kPitch)), c.pitch, 1e-4) << c.what;
    EXPECT_NEAR(Host(figures.Get(Figure::kTowards)), c.towards, 1e-4) << c.what;
    EXPECT_NEAR(Host(figures.Get(Figure::kHeight)), c.height, 1e-5) << c.what;
    EXPECT_NEAR(Host(figures.Get(Figure::kDistance)), 50, 1e-5) << c.what;
  }
}

// Once round the pilot in 36 steps, either way, counts 360 degrees; going
// back and forth counts nothing.
TEST(FlightFiguresTest, AroundThePilotEitherWay) {
  for (const int direction : {1, -1}) {
    FlightFigures figures;
    figures.Start(30);
    // Steps of 10 degrees; the first update only sets the starting place, so 37 updates make 36
    // steps. Both directions expect +360, so the figure has no sign.
    for (int k = 0; k <= 36; ++k) {
      const double angle = direction * k * M_PI / 18;
      Place(60 * std::cos(angle), 60 * std::sin(angle), 10, Vector(0, 1, 0), Vector(1, 0, 0));
      figures.Update();
    }
    EXPECT_NEAR(Host(figures.Get(Figure::kAround)), 360, 1e-3) << direction;
  }
  FlightFigures figures;
  figures.Start(30);
  for (int k = 0; k <= 40; ++k) {
    // 190 degrees is the same direction as -170, so each swing of 20 degrees crosses the line
    // where the angle changes sign. The 41 updates begin and end at 190, so the swings cancel.
    const double angle = (k % 2 ? 170 : 190) * M_PI / 180;
    Place(60 * std::cos(angle), 60 * std::sin(angle), 10, Vector(0, 1, 0), Vector(1, 0, 0));
    figures.Update();
  }
  EXPECT_NEAR(Host(figures.Get(Figure::kAround)), 0, 1e-3);
}

// The touchdown is unknown (NaN) until the airplane comes down from the
// air without a crash; a crash sets no touchdown.
TEST(FlightFiguresTest, TouchdownIsTheFrameBackOnTheGround) {
  FlightFigures figures;
  figures.Start(30);
  // Standing on the ground in the first frame is no touchdown, as the airplane has not been in the
  // air yet.
  Place(3, -10, 0, Vector(0, 1, 0), Vector(1, 0, 0), 0.1);
  figures.Update();
  EXPECT_TRUE(std::isnan(Host(figures.Get(Figure::kTouchdownSpeed))));
  EXPECT_EQ(Host(figures.Get(Figure::kGround)), 1);
  Place(3, -5, 2, Vector(0, 1, 0), Vector(1, 0, 0), 0.1);
  figures.Update();
  Place(3, 0, 0, Vector(0, 1, 0), Vector(1, 0, 0), 0.1);
  // Set after Place, because Place starts by resetting the state.
  bCrash = 1;
  figures.Update();
  EXPECT_TRUE(std::isnan(Host(figures.Get(Figure::kTouchdownY))));
  // Back in the air after the crash, so that the next frame on the ground is a landing of its own.
  Place(3, 5, 2, Vector(0, 1, 0), Vector(1, 0, 0), 0.1);
  figures.Update();
  Place(4, 8, 0, Vector(0, 1, 0), Vector(1, 0, 0), 0.1);
  figures.Update();
  // The speed is per second: 0.1 a frame times the 30 given to Start is 3.
  EXPECT_NEAR(Host(figures.Get(Figure::kTouchdownSpeed)), 3, 1e-5);
  EXPECT_NEAR(Host(figures.Get(Figure::kTouchdownX)), 4, 1e-6);
  EXPECT_NEAR(Host(figures.Get(Figure::kTouchdownY)), 8, 1e-6);
}

}  // namespace
