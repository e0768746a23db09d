// The Cody-Waite reduction by pi/2 against its steps written out with
// floating-point operations and Knuth's two-sum: the software backend forms
// the exact steps in fixed point instead, which must leave the same bits.
// Arguments near multiples of pi/2 (deep cancellation, the exact fallback),
// at the ends of the range and at quadrant boundaries are where a slip in
// the rounding of the fixed-point values would show.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/trig/trig_internal.h"
#include "trig_reference.h"

namespace {

using trig_test::D;
using trig_test::Of;

constexpr F64 kPart1 = F64::FromBits(0x3ff921fb54400000ull);
constexpr F64 kPart2 = F64::FromBits(0x3dd0b4611a600000ull);
constexpr F64 kPart3 = F64::FromBits(0x3ba3198a2e000000ull);
constexpr F64 kPart4 = F64::FromBits(0x397b839a252049c1ull);

// The reduction's arithmetic step by step, for the arguments it keeps.
trig::Reduced Written(F64 abs_x) {
  int64_t k;
  F64 kf = trig::RoundToInteger(abs_x * trig::kTwoOverPi, k);
  F64 a = abs_x - kf * kPart1;
  trig::DD s1 = trig::KnuthTwoSum(a, -(kf * kPart2));
  trig::DD s2 = trig::KnuthTwoSum(s1.hi, -(kf * kPart3));
  F64 tail = (s1.lo + s2.lo) - kf * kPart4;
  return {trig::KnuthTwoSum(s2.hi, tail), static_cast<int>(k & 3)};
}

std::vector<double> Arguments() {
  trig_test::Random random(71);
  std::vector<double> xs = {0x1.921fb54442d19p-1, 0x1.921fb54442d18p0, 0x1.921fb54442d19p0,
                            3.0 * 0x1.921fb54442d18p-1, 0x1.fffffffffffffp19};
  for (int i = 0; i < 300000; ++i) {
    switch (i % 3) {
      case 0:  // any bits over the range
        xs.push_back(std::fabs(trig_test::RandomBinades(random, 1, -1, 19)[0]));
        break;
      case 1: {  // near k pi/2, k up to 2^19
        double k = static_cast<double>(random.Next() % (1u << (1 + random.Next() % 19)));
        double x = k * 0x1.921fb54442d18p0;
        xs.push_back(std::bit_cast<double>(std::bit_cast<uint64_t>(x) + random.Next() % 65 - 32));
        break;
      }
      default:  // near odd multiples of pi/4, where the quadrant changes
        xs.push_back(static_cast<double>(2 * (random.Next() % 1000) + 1) * 0x1.921fb54442d18p-1 *
                     (1.0 + static_cast<double>(random.Next() % 9) * 0x1p-52));
        break;
    }
  }
  return xs;
}

TEST(TrigReduceSteps, SameBitsAsTheFloatingPointSteps) {
  int mismatches = 0;
  for (double x : Arguments()) {
    if (!(x > 0x1.921fb54442d18p-1 && x < 0x1p20)) continue;
    trig::Reduced expected = Written(Of(x));
    // The reduction hands arguments with a tiny remainder to the exact
    // method; the written steps are only the reference for the rest.
    if (std::fabs(D(expected.r.hi)) < 0x1p-40) continue;
    trig::Reduced got = trig::ReducePiOverTwo(Of(x));
    bool same = got.quadrant == expected.quadrant && got.r.hi.ToBits() == expected.r.hi.ToBits() &&
                got.r.lo.ToBits() == expected.r.lo.ToBits();
    if (!same && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << x << ": (" << D(got.r.hi) << ", " << D(got.r.lo) << ", "
                    << got.quadrant << ") against (" << D(expected.r.hi) << ", " << D(expected.r.lo)
                    << ", " << expected.quadrant << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
