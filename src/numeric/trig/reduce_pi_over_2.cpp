// Cody-Waite reduction of moderate arguments by pi/2, with a fallback to the
// exact reduction for huge arguments and for the rare ones that lie so close
// to a multiple of pi/2 that cancellation would eat the precision.
#include "numeric/trig/trig_internal.h"
#if WINGSIM_SOFT_FLOAT
#include "numeric/trig/reduce_fixed_soft.h"
#endif

namespace trig {
namespace {

// pi/2 = kPart1 + kPart2 + kPart3 + kPart4 to about 150 bits.  The first three
// carry 33 significant bits each, so k * kPart[123] is exact for k < 2^20.
constexpr F64 kPart1 = F64::FromBits(0x3ff921fb54400000ull);
constexpr F64 kPart2 = F64::FromBits(0x3dd0b4611a600000ull);
constexpr F64 kPart3 = F64::FromBits(0x3ba3198a2e000000ull);
constexpr F64 kPart4 = F64::FromBits(0x397b839a252049c1ull);

// Below this |r| the absolute error of about 2^-130 would no longer be
// negligible against r itself.
constexpr uint64_t kSmallRemainderBits = 0x3d70000000000000ull;  // 2^-40

}  // namespace

Reduced ReducePiOverTwo(F64 abs_x) {
  if (abs_x.ToBits() >= kTwoPow20Bits) return ReducePayneHanek(abs_x);

  int64_t k;
  F64 kf = RoundToInteger(abs_x * kTwoOverPi, k);
#if WINGSIM_SOFT_FLOAT
  constexpr PartInUnits kUnits1 = ToPartInUnits(kPart1);
  constexpr PartInUnits kUnits2 = ToPartInUnits(kPart2);
  constexpr PartInUnits kUnits3 = ToPartInUnits(kPart3);
  static_assert(kUnits1.shift >= 0 && kUnits2.shift >= 0 && kUnits3.shift >= 0,
                "the parts lie on the grid of 2^-96");
  ReductionSteps steps = ReduceInUnits(abs_x, static_cast<uint64_t>(k), kUnits1, kUnits2, kUnits3);
  DD s1 = {kZeroF, steps.s1_lo};
  DD s2 = {steps.s2_hi, steps.s2_lo};
#else
  // abs_x and k * kPart1 are within a factor of two: the difference is exact.
  F64 a = abs_x - kf * kPart1;
  DD s1 = TwoSum(a, -(kf * kPart2));
  DD s2 = TwoSum(s1.hi, -(kf * kPart3));
#endif
  F64 tail = (s1.lo + s2.lo) - kf * kPart4;
  DD r = TwoSum(s2.hi, tail);
  if (AbsBits(r.hi) < kSmallRemainderBits) return ReducePayneHanek(abs_x);
  return {r, static_cast<int>(k & 3)};
}

}  // namespace trig
