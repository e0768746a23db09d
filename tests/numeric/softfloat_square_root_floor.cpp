// The integer square roots behind f64_sqrt and f32_sqrt, checked by their
// definition (root^2 <= n < (root + 1)^2) where an estimate a unit off is
// likeliest: the ends of each range, perfect squares and their neighbours,
// the largest n with a given root, and random n.  The results of both
// operations are checked against the FPU elsewhere.  The wide root's two
// forms (128-bit integers, 64-bit words) are checked step by step against
// each other on the operands the steps see and on some beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "numeric/softfloat/softfloat_internal.h"
#include "numeric/softfloat/square_root_steps.h"
#include "softfloat_operands.h"

namespace {

using namespace softfloat_detail;

bool IsFloorRoot(u128 n, uint64_t root) {
  u128 next = static_cast<u128>(root) + 1;
  return static_cast<u128>(root) * root <= n && next * next > n;
}

// n in [low, high] near squares of roots in [root_low, root_high], and
// random n in the range.
std::vector<u128> Candidates(u128 low, u128 high, uint64_t root_low, uint64_t root_high) {
  OperandGenerator gen(61);
  std::vector<u128> ns = {low, low + 1, high, high - 1};
  std::vector<uint64_t> roots = {root_low, root_low + 1, root_high, root_high - 1,
                                 root_low + (root_high - root_low) / 2};
  for (int i = 0; i < 100000; ++i) roots.push_back(root_low + gen.Below(root_high - root_low));
  for (uint64_t x : roots) {
    u128 square = static_cast<u128>(x) * x;
    for (u128 n : {square - 1, square, square + 1, square + 2 * static_cast<u128>(x)})
      ns.push_back(n);
  }
  for (int i = 0; i < 100000; ++i) {
    u128 r = (static_cast<u128>(gen.Next()) << 64) | gen.Next();
    ns.push_back(low + r % (high - low + 1));
  }
  std::vector<u128> in_range;
  for (u128 n : ns)
    if (n >= low && n <= high) in_range.push_back(n);
  return in_range;
}

// The wide root sees n = s 2^54 for the significands s in [2^52, 2^54) of
// f64_sqrt; s = t^2 (t in [2^26, 2^27)) makes n a perfect square.
TEST(SoftfloatSquareRootFloor, WideRootIsTheFloorRootAndSaysWhetherExact) {
  const std::vector<u128> significands = Candidates(uint64_t{1} << 52, (uint64_t{1} << 54) - 1,
                                                    uint64_t{1} << 26, (uint64_t{1} << 27) - 1);
  for (auto* root : {SquareRootFloor108Wide, SquareRootFloor108Words}) {
    for (u128 s : significands) {
      u128 n = s << 54;
      Root r = root(n);
      ASSERT_TRUE(IsFloorRoot(n, r.root)) << std::hex << static_cast<uint64_t>(s);
      ASSERT_EQ(r.inexact, static_cast<u128>(r.root) * r.root != n)
          << std::hex << static_cast<uint64_t>(s);
    }
  }
}

// floor(2^61 / sqrt(m)), the value the reciprocal steps estimate.
uint64_t ReciprocalRootOf(uint64_t m) {
  const u128 target = (static_cast<u128>(1) << 122) / m;
  auto y = static_cast<uint64_t>(std::sqrt(static_cast<long double>(target)));
  while (static_cast<u128>(y) * y > target) --y;
  while (static_cast<u128>(y + 1) * (y + 1) <= target) ++y;
  return y;
}

// m = s 2^8 over the significands' range and its ends, m exactly 2^60 with
// y = 2^31 (where m y^2 has no bits below 2^62), and y from a little below
// the reciprocal root (where the Newton step starts) to the largest allowed.
TEST(SoftfloatSquareRootFloor, WordStepsMatchTheWideSteps) {
  using namespace root_steps;
  const uint64_t kMaxY = uint64_t{1} << 31;
  std::vector<uint64_t> ms = {uint64_t{1} << 60, (uint64_t{1} << 60) + 256,
                              (uint64_t{1} << 62) - 256, (uint64_t{3} << 60)};
  OperandGenerator gen(62);
  for (int i = 0; i < 3000; ++i)
    ms.push_back(((uint64_t{1} << 52) + gen.Below(uint64_t{3} << 52)) << 8);
  // m y^2 with no bits below 2^62, and with bit 61 alone below it (the
  // column split's edges; such m are no significands).
  for (auto [m, y] :
       {std::pair{uint64_t{1} << 60, kMaxY}, std::pair{(uint64_t{1} << 60) + 2, kMaxY / 2},
        std::pair{(uint64_t{1} << 62) - 1, kMaxY - 1}}) {
    ASSERT_EQ(NewtonFactorWords(m, y), NewtonFactorWide(m, y)) << std::hex << m << " " << y;
  }
  for (uint64_t m : ms) {
    const uint64_t root = ReciprocalRootOf(m);
    for (uint64_t y : {root, root - 1, root + 1, root - (root >> 15), root + (root >> 15),
                       root - (root >> 12), root + gen.Below(root >> 14), kMaxY}) {
      if (y > kMaxY) continue;
      ASSERT_EQ(NewtonFactorWords(m, y), NewtonFactorWide(m, y)) << std::hex << m << " " << y;
      ASSERT_EQ(ReciprocalRootStepWords(m, y), ReciprocalRootStepWide(m, y))
          << std::hex << m << " " << y;
      ASSERT_EQ(RootFromReciprocalWords(m, y), RootFromReciprocalWide(m, y))
          << std::hex << m << " " << y;
    }
    // The correction sees estimates up to some 2^25 units off the root.
    const u128 n = static_cast<u128>(m) << 46;
    const uint64_t y = ReciprocalRootStepWide(m, root);
    const uint64_t x = RootFromReciprocalWide(m, y);
    for (uint64_t offset : {uint64_t{0}, uint64_t{1}, uint64_t{1} << 20, uint64_t{1} << 26,
                            gen.Below(uint64_t{1} << 27)}) {
      for (uint64_t estimate : {x - offset, x + offset}) {
        ASSERT_EQ(CorrectedRootWords(static_cast<uint64_t>(n >> 64), static_cast<uint64_t>(n),
                                     estimate, y),
                  CorrectedRootWide(n, estimate, y))
            << std::hex << m << " " << estimate;
      }
    }
  }
}

TEST(SoftfloatSquareRootFloor, NarrowRootIsTheFloorRoot) {
  u128 low = uint64_t{1} << 60, high = (uint64_t{1} << 62) - 1;
  for (u128 n : Candidates(low, high, uint64_t{1} << 30, (uint64_t{1} << 31) - 1)) {
    uint64_t n64 = static_cast<uint64_t>(n);
    ASSERT_TRUE(IsFloorRoot(n, SquareRootFloor62(n64))) << std::hex << n64;
  }
}

}  // namespace
