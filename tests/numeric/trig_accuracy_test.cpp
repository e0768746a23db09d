// Sin, Cos and Atan against MPFR: the largest error in ulps (printed) and the
// share of results that are not the correctly rounded double.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>

#include "trig_reference.h"

namespace {

using trig_test::Function;

struct Stats {
  double max_ulp = 0;
  double worst_x = 0;
  long count = 0;
  long misrounded = 0;
  double MisroundedShare() const { return count ? static_cast<double>(misrounded) / count : 0; }
};

// Compute must run before UlpError on each pass, because UlpError measures against the exact value
// that the last Compute left in the reference. One Reference serves the whole sample, so its MPFR
// variables are set up only once.
Stats Measure(Function f, const std::vector<double>& xs) {
  trig_test::Reference reference;
  Stats stats;
  for (double x : xs) {
    double correct = reference.Compute(f, x);
    double y = trig_test::Evaluate(f, x);
    ++stats.count;
    // Comparing bits rather than values also counts a zero of the wrong sign as misrounded, which
    // == would let through.
    if (std::bit_cast<uint64_t>(y) != std::bit_cast<uint64_t>(correct)) ++stats.misrounded;
    double ulp = reference.UlpError(y);
    // The strict comparison keeps the first argument that reaches the maximum. If every error is
    // exactly zero, worst_x stays at 0.
    if (ulp > stats.max_ulp) {
      stats.max_ulp = ulp;
      stats.worst_x = x;
    }
  }
  return stats;
}

void Report(const char* sample, Function f, const Stats& s) {
  std::printf(
      "[ trig     ] %-5s %-28s n=%-9ld max error %.6f ulp at %a, not correctly rounded %ld\n",
      trig_test::Name(f), sample, s.count, s.max_ulp, s.worst_x, s.misrounded);
}

// Long runs take 50 times the sample, so 200000 becomes 10 million. The limits on the misrounded
// share are relative and need no change.
int SampleSize(int normal) { return trig_test::LongTests() ? normal * 50 : normal; }

// Results must stay within one ulp everywhere and be correctly rounded on
// all but a small share of inputs.
void ExpectAccurate(const char* sample, Function f, const std::vector<double>& xs,
                    double max_misrounded_share) {
  Stats s = Measure(f, xs);
  Report(sample, f, s);
  // A correctly rounded result is at most half an ulp off, so a maximum between 0.5 and 1 passes
  // here and is held down only by the share below. With 200000 arguments and a limit of 1e-4, up
  // to 20 results may be misrounded.
  EXPECT_LT(s.max_ulp, 1.0) << trig_test::Name(f) << " at " << s.worst_x;
  EXPECT_LE(s.MisroundedShare(), max_misrounded_share) << trig_test::Name(f) << " " << sample;
}

TEST(TrigAccuracy, SinAndCosOfViewAngles) {
  trig_test::Random random(1);
  std::vector<double> xs = trig_test::RandomAngles(random, SampleSize(200000));
  for (Function f : {Function::kSin, Function::kCos})
    ExpectAccurate("angles in [0, 2pi)", f, xs, 1e-4);
}

TEST(TrigAccuracy, AtanOfCoordinateRatios) {
  trig_test::Random random(2);
  std::vector<double> xs = trig_test::RandomRatios(random, SampleSize(200000));
  ExpectAccurate("ratios of float coordinates", Function::kAtan, xs, 1e-4);
}

TEST(TrigAccuracy, EveryBinade) {
  trig_test::Random random(3);
  // Exponents -1022 to 1023 cover the normal doubles only; subnormals are tested with the edge
  // values.
  std::vector<double> xs = trig_test::RandomBinades(random, SampleSize(100000), -1022, 1023);
  for (Function f : {Function::kSin, Function::kCos, Function::kAtan}) {
    ExpectAccurate("all binades", f, xs, 1e-4);
  }
}

TEST(TrigAccuracy, ModerateArgumentsUpToTheExactReduction) {
  trig_test::Random random(4);
  std::vector<double> xs = trig_test::RandomBinades(random, SampleSize(50000), -1, 24);
  for (Function f : {Function::kSin, Function::kCos})
    ExpectAccurate("|x| in [0.5, 2^25)", f, xs, 1e-4);
}

// The doubles nearest k pi/2 and their neighbours: the remainder is tiny, so
// any missing precision of pi/2 shows up in full.
std::vector<double> NearMultiplesOfPiOverTwo() {
  mpfr_t v;
  // 256 bits leave far more than a double's 53, so the product with k is still accurate when
  // mpfr_get_d rounds it.
  mpfr_init2(v, 256);
  std::vector<double> xs;
  auto add_around = [&xs](double x) {
    for (int step = -2; step <= 2; ++step) {
      // Adjacent bit patterns are adjacent doubles for positive finite x, even across a power of
      // two. A negative step works through unsigned wraparound: -2 becomes 2^64 - 2, and adding
      // that subtracts 2.
      uint64_t bits = std::bit_cast<uint64_t>(x) + static_cast<uint64_t>(step);
      xs.push_back(std::bit_cast<double>(bits));
    }
  };
  for (long k = 1; k <= 2000; ++k) {
    // The multiplication below overwrites v, so pi has to be formed again on each pass. For k = 3
    // the steps give 3 pi, then 3 pi/2, about 4.712.
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_si(v, v, k, MPFR_RNDN);
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    add_around(mpfr_get_d(v, MPFR_RNDN));
  }
  // These scales multiply pi itself, so 0x1p20 stands for k = 2^21. Multiplying by a power of two
  // is exact and costs no precision.
  for (double scale : {0x1p20, 0x1p30, 0x1p50, 0x1p100, 0x1p500, 0x1p1000}) {
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_d(v, v, scale, MPFR_RNDN);
    add_around(mpfr_get_d(v, MPFR_RNDN));
  }
  // The double closest to a multiple of pi/2 of all: its remainder is
  // about 2^-61 of the argument's ulp.
  add_around(6381956970095103.0 * 0x1p797);
  mpfr_clear(v);
  return xs;
}

TEST(TrigAccuracy, NearMultiplesOfPiOverTwo) {
  std::vector<double> xs = NearMultiplesOfPiOverTwo();
  for (Function f : {Function::kSin, Function::kCos}) {
    // The list holds 2000 * 5 + 6 * 5 + 5 = 10035 arguments, so the limit of 1e-3 lets 10
    // misrounded results pass.
    ExpectAccurate("near multiples of pi/2", f, xs, 1e-3);
  }
}

TEST(TrigAccuracy, TinyHugeAndSubnormalArguments) {
  // Zero is left out because UlpError needs a nonzero f(x), and the sine and arctangent of zero
  // are zero.
  std::vector<double> xs = {
      1e22,
      1e300,
      0x1p1023,
      DBL_MAX,
      0x1p1000,
      1e15,
      0x1p52,
      0x1p53,
      0x1p-26,
      0x1.fffffffffffffp-27,
      0x1p-27,
      0x1.fffffffffffffp-28,
      1e-10,
      1e-200,
      DBL_MIN,
      0x1p-1074,
      0x1.23456789abcdep-1030,
      0.7853981633974483,
      0.7853981633974484,
      1.0,
      2.0,
      3.0,
      6.2831852,
      1.5707963,
      3.1415926,
      4.7123889,
      1e9,
      1e10,
      0x1p20,
      0x1.fffffffffffffp19,
  };
  // The size is taken before the loop because each push_back grows xs; testing xs.size() instead
  // would never end. The 30 values become 60.
  size_t n = xs.size();
  for (size_t i = 0; i < n; ++i) xs.push_back(-xs[i]);
  for (Function f : {Function::kSin, Function::kCos, Function::kAtan}) {
    Stats s = Measure(f, xs);
    Report("edge values", f, s);
    EXPECT_LT(s.max_ulp, 1.0) << trig_test::Name(f) << " at " << s.worst_x;
    // No share is tolerated here: each of these results has to be the correctly rounded double.
    EXPECT_EQ(s.misrounded, 0) << trig_test::Name(f);
  }
}

}  // namespace
