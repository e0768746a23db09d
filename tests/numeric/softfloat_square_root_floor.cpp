// The integer square roots behind f64_sqrt and f32_sqrt, checked by their
// definition (root^2 <= n < (root + 1)^2) where an estimate a unit off is
// likeliest: the ends of each range, perfect squares and their neighbours,
// the largest n with a given root, and random n.  The results of both
// operations are checked against the FPU elsewhere.
#include <gtest/gtest.h>

#include <vector>

#include "numeric/softfloat/softfloat_internal.h"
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
  for (u128 s : Candidates(uint64_t{1} << 52, (uint64_t{1} << 54) - 1, uint64_t{1} << 26,
                           (uint64_t{1} << 27) - 1)) {
    u128 n = s << 54;
    Root r = SquareRootFloor108(n);
    ASSERT_TRUE(IsFloorRoot(n, r.root)) << std::hex << static_cast<uint64_t>(s);
    ASSERT_EQ(r.inexact, static_cast<u128>(r.root) * r.root != n)
        << std::hex << static_cast<uint64_t>(s);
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
