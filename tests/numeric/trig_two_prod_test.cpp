// The exact steps behind the double-double arithmetic: the software backend
// forms the exact product and the exact sum from integer significands, and
// rounds to an integer directly, which must give exactly the values of
// Dekker's product, Knuth's two-sum and the 1.5 * 2^52 shift, the low part's
// sign of zero included.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/trig/trig_internal.h"
#include "trig_reference.h"

namespace {

using trig_test::D;
using trig_test::Of;

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

// A double of either sign with a significand of `bits` random bits and a
// binary exponent in [min_exponent, max_exponent]: few bits make exact
// products and ties in the rounding of the product common.
double ShortSignificand(trig_test::Random& random, int bits, int min_exponent, int max_exponent) {
  uint64_t r = random.Next();
  double significand = static_cast<double>((r >> (64 - bits)) | 1);
  int exponent = min_exponent + static_cast<int>(random.Next() % (max_exponent - min_exponent + 1));
  double x = std::ldexp(significand, exponent - bits);
  return (r & 1) ? -x : x;
}

std::vector<std::pair<double, double>> Operands() {
  trig_test::Random random(53);
  std::vector<std::pair<double, double>> pairs;
  // Products that cancel to an exact result, round at a tie, round up into
  // the next binade, and signed zeros.
  double specials[] = {0.0,
                       1.0,
                       0x1.fffffffffffffp-1,
                       0x1.0000000000001p0,
                       0x1.8p0,
                       3.0,
                       0x1.6a09e667f3bcdp0,  // sqrt(2) rounded: its square is just above 2
                       0x1p-400,
                       0x1.fffffffffffffp399,
                       0x1p400,
                       0x1p-401,
                       0x1p-1022,
                       0x1p-1074,
                       0x1p1000,
                       HUGE_VAL,
                       std::nan("")};
  for (double a : specials) {
    for (double b : specials) {
      for (double sa : {a, -a}) pairs.push_back({sa, b});
    }
  }
  for (int i = 0; i < 200000; ++i) {
    double a, b;
    switch (i % 4) {
      case 0:  // any bits, the exponents of the trigonometric steps
        a = trig_test::RandomBinades(random, 1, -60, 8)[0];
        b = trig_test::RandomBinades(random, 1, -60, 8)[0];
        break;
      case 1:  // short significands: exact products and ties
        a = ShortSignificand(random, 1 + static_cast<int>(random.Next() % 53), -30, 30);
        b = ShortSignificand(random, 1 + static_cast<int>(random.Next() % 53), -30, 30);
        break;
      case 2: {  // neighbours of one value: products close to a square
        a = trig_test::RandomBinades(random, 1, -4, 4)[0];
        uint64_t step = random.Next() % 5;
        b = std::bit_cast<double>(Bits(a) + step - 2);
        break;
      }
      default:  // the whole range, including where the integer form declines
        a = trig_test::RandomBinades(random, 1, -1022, 1023)[0];
        b = trig_test::RandomBinades(random, 1, -1022, 1023)[0];
        break;
    }
    pairs.push_back({a, b});
  }
  return pairs;
}

TEST(TrigTwoProd, SameBitsAsDekkersMethod) {
  int mismatches = 0;
  for (auto [a, b] : Operands()) {
    trig::DD fast = trig::TwoProd(Of(a), Of(b));
    trig::DD dekker = trig::DekkerTwoProd(Of(a), Of(b));
    if (fast.hi.ToBits() != dekker.hi.ToBits() || fast.lo.ToBits() != dekker.lo.ToBits()) {
      if (++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << a << " * " << b << ": (" << D(fast.hi) << ", "
                      << D(fast.lo) << ") against Dekker's (" << D(dekker.hi) << ", "
                      << D(dekker.lo) << ")";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Where the product is exact the low part is +0, whatever the signs.
TEST(TrigTwoProd, ExactProductHasPositiveZeroLowPart) {
  for (double a : {3.0, -3.0, 0x1.8p-7}) {
    for (double b : {-0x1p-20, 5.0, 0x1.4p300}) {
      trig::DD p = trig::TwoProd(Of(a), Of(b));
      EXPECT_EQ(Bits(D(p.hi)), Bits(a * b)) << a << " * " << b;
      EXPECT_EQ(p.lo.ToBits(), 0u) << a << " * " << b;
    }
  }
}

// Pairs for the sums: every exponent gap from 0 to past the point where the
// smaller operand no longer moves the sum, with short significands (exact
// sums and ties), neighbours (cancellation), powers of two (the narrower
// spacing below them) and the cases where the integer form declines.
std::vector<std::pair<double, double>> SumOperands() {
  trig_test::Random random(54);
  std::vector<std::pair<double, double>> pairs = Operands();
  for (int i = 0; i < 400000; ++i) {
    double a = trig_test::RandomBinades(random, 1, -60, 20)[0];
    int gap = static_cast<int>(random.Next() % 64);
    double b;
    switch (i % 4) {
      case 0:  // any bits at the gap
        b = std::ldexp(trig_test::RandomBinades(random, 1, 0, 0)[0], std::ilogb(a) - gap);
        break;
      case 1:  // short significands at the gap: exact sums and ties
        b = ShortSignificand(random, 1 + static_cast<int>(random.Next() % 53), std::ilogb(a) - gap,
                             std::ilogb(a) - gap);
        break;
      case 2:  // a power of two and something just below half its spacing
        a = std::ldexp(1.0, std::ilogb(a));
        b = -std::ldexp(1.0 + trig_test::RandomBinades(random, 1, -53, -1)[0], std::ilogb(a) - gap);
        break;
      default:  // neighbours: cancellation to an exact small result
        b = -std::bit_cast<double>(Bits(a) + random.Next() % 5 - 2);
        break;
    }
    if (random.Next() & 1) b = -b;
    pairs.push_back(random.Next() & 1 ? std::make_pair(a, b) : std::make_pair(b, a));
  }
  return pairs;
}

bool SameBits(trig::DD x, trig::DD y) {
  return x.hi.ToBits() == y.hi.ToBits() && x.lo.ToBits() == y.lo.ToBits();
}

TEST(TrigTwoSum, SameBitsAsKnuthsTwoSum) {
  int mismatches = 0;
  for (auto [a, b] : SumOperands()) {
    if (std::isinf(a + b)) continue;  // two-sum is exact only without overflow
    trig::DD knuth = trig::KnuthTwoSum(Of(a), Of(b));
    // With the larger magnitude first, the short form must agree too.
    bool ordered = std::fabs(a) >= std::fabs(b) || a == 0;
    for (bool fast : {false, true}) {
      if (fast && !ordered) continue;
      trig::DD sum = fast ? trig::FastTwoSum(Of(a), Of(b)) : trig::TwoSum(Of(a), Of(b));
      if (!SameBits(sum, knuth) && ++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << a << " + " << b << (fast ? " (fast)" : "") << ": ("
                      << D(sum.hi) << ", " << D(sum.lo) << ") against Knuth's (" << D(knuth.hi)
                      << ", " << D(knuth.lo) << ")";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TrigRoundToInteger, SameAsAddingOneAndAHalfTimesTwoToThe52) {
  trig_test::Random random(55);
  std::vector<double> ts = {
      0.0, 0x1p-1074, 0x1p-1022, 0.25, 0.5,          0x1.fffffffffffffp-2, 0x1.0000000000001p-1,
      1.0, 1.5,       2.5,       3.5,  0x1p50 + 0.5, 0x1p51 - 1.0};
  for (int i = 0; i < 200000; ++i) {
    double t = std::fabs(trig_test::RandomBinades(random, 1, -3, 50)[0]);
    // Half-integers and their neighbours are where rounding decides.
    if (i % 2) t = std::bit_cast<double>(Bits(std::floor(t) + 0.5) + random.Next() % 3 - 1);
    ts.push_back(t);
  }
  const double shifter = 0x1.8p52;
  for (double t : ts) {
    int64_t n;
    F64 rounded = trig::RoundToInteger(Of(t), n);
    double expected = (t + shifter) - shifter;
    ASSERT_EQ(Bits(D(rounded)), Bits(expected)) << std::hexfloat << t;
    ASSERT_EQ(n, static_cast<int64_t>(expected)) << std::hexfloat << t;
  }
}

TEST(TrigTableArgument, IsIndexOverSixtyFour) {
  for (int index = 1; index <= 64; ++index)
    EXPECT_EQ(Bits(D(trig::TableArgument(index))), Bits(index / 64.0)) << index;
}

// Atan reads pi/2 - atan(i/64) from a table instead of forming it: the
// table must hold exactly what the steps give on this backend.
TEST(TrigAtanComplementTable, HoldsWhatTheStepsGive) {
  for (int i = 0; i < trig::kAtanEntries; ++i) {
    trig::DD atan_i = {F64::FromBits(trig::kAtanTable[i][0]),
                       F64::FromBits(trig::kAtanTable[i][1])};
    trig::DD complement = trig::AtanComplement(atan_i);
    EXPECT_EQ(complement.hi.ToBits(), trig::kAtanComplementTable[i][0]) << i;
    EXPECT_EQ(complement.lo.ToBits(), trig::kAtanComplementTable[i][1]) << i;
  }
}

}  // namespace
