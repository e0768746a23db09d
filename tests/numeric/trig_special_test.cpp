// Special arguments: NaN, infinities, signed zeros, and the symmetries.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "trig_reference.h"

namespace {

using trig_test::D;
using trig_test::Function;
using trig_test::Of;

constexpr double kInf = HUGE_VAL;
constexpr uint64_t kPiOverTwoBits = 0x3ff921fb54442d18ull;  // the double nearest pi/2

// Comparing bits tells -0.0 from 0.0, which == treats as equal, so the sign of a zero result is
// really tested.
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

TEST(TrigSpecial, NaNAndInfinityGiveNaN) {
  for (Function f : {Function::kSin, Function::kCos, Function::kAtan}) {
    // A quiet NaN of each sign and a signalling one. Any NaN will do as the result; its sign and
    // payload are not compared.
    for (uint64_t bits : {0x7ff8000000000000ull, 0xfff8000000000000ull, 0x7ff0000000000001ull}) {
      EXPECT_TRUE(std::isnan(trig_test::Evaluate(f, std::bit_cast<double>(bits))))
          << trig_test::Name(f);
    }
  }
  // Atan is left out because it has finite limits at the infinities, which ExactResults checks.
  for (Function f : {Function::kSin, Function::kCos}) {
    EXPECT_TRUE(std::isnan(trig_test::Evaluate(f, kInf))) << trig_test::Name(f);
    EXPECT_TRUE(std::isnan(trig_test::Evaluate(f, -kInf))) << trig_test::Name(f);
  }
}

// Tiny arguments return themselves: at -0x1p-30 the cubic term x^3/6 is near 2^-93, far below half
// an ulp. Atan(0x1p53) lies about 2^-53 below pi/2, and since the double nearest pi/2 is itself
// slightly below pi/2, the result still rounds to that double.
TEST(TrigSpecial, ExactResults) {
  struct Case {
    Function f;
    double x;
    uint64_t expected_bits;
  } cases[] = {
      {Function::kSin, 0.0, Bits(0.0)},
      {Function::kSin, -0.0, Bits(-0.0)},
      {Function::kSin, 0x1p-1074, Bits(0x1p-1074)},
      {Function::kSin, -0x1p-30, Bits(-0x1p-30)},
      {Function::kCos, 0.0, Bits(1.0)},
      {Function::kCos, -0.0, Bits(1.0)},
      {Function::kCos, 0x1p-1074, Bits(1.0)},
      {Function::kAtan, 0.0, Bits(0.0)},
      {Function::kAtan, -0.0, Bits(-0.0)},
      {Function::kAtan, -0x1p-1074, Bits(-0x1p-1074)},
      {Function::kAtan, kInf, kPiOverTwoBits},
      {Function::kAtan, -kInf, kPiOverTwoBits | 0x8000000000000000ull},
      {Function::kAtan, DBL_MAX, kPiOverTwoBits},
      {Function::kAtan, 0x1p53, kPiOverTwoBits},
      {Function::kAtan, 1.0, 0x3fe921fb54442d18ull},  // the double nearest pi/4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(trig_test::Evaluate(c.f, c.x)), c.expected_bits)
        << trig_test::Name(c.f) << "(" << c.x << ")";
  }
}

TEST(TrigSpecial, OddAndEvenSymmetry) {
  trig_test::Random random(21);
  // The magnitudes run from 2^-30 up to 2^41, so both tiny and large arguments are covered.
  for (double x : trig_test::RandomBinades(random, 20000, -30, 40)) {
    // Negating a double flips only its sign bit, so an odd function must give the same magnitude
    // bits for x and -x, and Cos must give identical bits.
    EXPECT_EQ(Bits(D(Sin(Of(-x)))), Bits(-D(Sin(Of(x))))) << x;
    EXPECT_EQ(Bits(D(Cos(Of(-x)))), Bits(D(Cos(Of(x))))) << x;
    EXPECT_EQ(Bits(D(Atan(Of(-x)))), Bits(-D(Atan(Of(x))))) << x;
  }
}

}  // namespace
