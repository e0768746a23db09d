// Integer square root for the significand ranges of the two formats.
#include "numeric/softfloat/softfloat_internal.h"

namespace softfloat_detail {

namespace {

constexpr uint64_t ExactRootFloor(uint64_t n) {
  uint64_t lo = 0;
  uint64_t hi = uint64_t{1} << 32;
  while (hi - lo > 1) {
    uint64_t mid = (lo + hi) / 2;
    if (mid * mid <= n) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Roots of the midpoints of the intervals n >> 54 = 64 ... 255, good to
// about eight bits over each interval.
constexpr int kTableShift = 54;
constexpr int kTableFirst = 64;
struct RootTable {
  uint32_t entry[256 - kTableFirst];
};
constexpr RootTable kRootTable = [] {
  RootTable table{};
  for (int i = 0; i < 256 - kTableFirst; ++i) {
    uint64_t mid = (static_cast<uint64_t>(i + kTableFirst) << kTableShift) + (uint64_t{1} << 53);
    table.entry[i] = static_cast<uint32_t>(ExactRootFloor(mid));
  }
  return table;
}();

}  // namespace

uint64_t SquareRootFloor62(uint64_t n) {
  uint64_t x = kRootTable.entry[(n >> kTableShift) - kTableFirst];
  // Two Newton steps take eight good bits past the 31 of the root; after a
  // step the estimate is never below the root, so only a downward fix-up
  // can remain.
  x = (x + n / x) >> 1;
  x = (x + n / x) >> 1;
  while (x * x > n) --x;
  return x;
}

}  // namespace softfloat_detail
