// Sin, Cos and Atan against the C library on the arguments the simulation
// produces.  Both stay within a fraction of an ulp, so they differ only where
// one of them misses the correctly rounded result.  The C library's sin and
// cos do so on roughly one argument in 700 and its atan on one in 2000; ours
// must account for almost none of the differences.
#include <gtest/gtest.h>

#include <cstdio>

#include "trig_reference.h"

namespace {

using trig_test::Function;

struct Disagreements {
  long count = 0;
  long total = 0;
  long ours_correct = 0;  // of those, ours is the correctly rounded one
};

Disagreements CompareWithLibC(Function f, const std::vector<double>& xs) {
  trig_test::Reference reference;
  Disagreements d;
  for (double x : xs) {
    ++d.total;
    double ours = trig_test::Evaluate(f, x);
    double libc = trig_test::LibC(f, x);
    if (std::bit_cast<uint64_t>(ours) == std::bit_cast<uint64_t>(libc)) continue;
    ++d.count;
    double correct = reference.Compute(f, x);
    if (std::bit_cast<uint64_t>(ours) == std::bit_cast<uint64_t>(correct)) ++d.ours_correct;
  }
  std::printf(
      "[ trig     ] %-5s differs from the C library on %ld of %ld (ours correctly rounded in "
      "%ld)\n",
      trig_test::Name(f), d.count, d.total, d.ours_correct);
  return d;
}

int SampleSize() { return trig_test::LongTests() ? 10000000 : 300000; }

// Share of all arguments on which the two may differ at all, and on which
// they may differ with ours the one that is not correctly rounded.
constexpr double kMaxShare = 5e-3;
constexpr double kMaxShareOursWrong = 1e-4;

void ExpectFewDifferences(Function f, const Disagreements& d) {
  EXPECT_LE(d.count, kMaxShare * d.total) << trig_test::Name(f);
  EXPECT_LE(d.count - d.ours_correct, kMaxShareOursWrong * d.total) << trig_test::Name(f);
}

TEST(TrigLibC, AgreesOnViewAngles) {
  trig_test::Random random(11);
  std::vector<double> xs = trig_test::RandomAngles(random, SampleSize());
  for (Function f : {Function::kSin, Function::kCos}) {
    ExpectFewDifferences(f, CompareWithLibC(f, xs));
  }
}

TEST(TrigLibC, AgreesOnCoordinateRatios) {
  trig_test::Random random(12);
  std::vector<double> xs = trig_test::RandomRatios(random, SampleSize());
  ExpectFewDifferences(Function::kAtan, CompareWithLibC(Function::kAtan, xs));
}

}  // namespace
