// Integer square roots for the significand ranges of the two formats.
//
// The narrow root: a table of roots and two Newton steps by division.  The
// wide root by multiplication alone: a table and one Newton step give the
// reciprocal square root to about 29 bits; the root follows from a product
// and one correction from the remainder; a last exact check settles the
// floor.  The estimates only decide how far that check walks: the result is
// the floor root whatever their error.
#include "numeric/softfloat/softfloat_internal.h"
#include "numeric/softfloat/square_root_steps.h"

namespace softfloat_detail {

namespace {

constexpr uint64_t ExactRootFloor(u128 n) {
  uint64_t lo = 0;
  uint64_t hi = uint64_t{1} << 63;
  while (hi - lo > 1) {
    uint64_t mid = lo + (hi - lo) / 2;
    if (static_cast<u128>(mid) * mid <= n) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Roots of the midpoints of the intervals n >> 54 = 64 ... 255, good to
// about eight bits over each interval.
constexpr int kRootTableShift = 54;
constexpr int kRootTableFirst = 64;
struct RootTable {
  uint32_t entry[256 - kRootTableFirst];
};
constexpr RootTable kRootTable = [] {
  RootTable table{};
  for (int i = 0; i < 256 - kRootTableFirst; ++i) {
    uint64_t mid =
        (static_cast<uint64_t>(i + kRootTableFirst) << kRootTableShift) + (uint64_t{1} << 53);
    table.entry[i] = static_cast<uint32_t>(ExactRootFloor(mid));
  }
  return table;
}();

// 2^61 / sqrt(m) at the ends of the intervals m >> 54 = 64 ... 255:
// floor(sqrt(2^122 / m)).  Between two entries the chord is within 2^-15 of
// the curve.
constexpr int kTableShift = 54;
constexpr int kTableFirst = 64;
constexpr int kTableEntries = 256 - kTableFirst + 1;
struct ReciprocalRootTable {
  uint32_t entry[kTableEntries];
};
constexpr ReciprocalRootTable kReciprocalRootTable = [] {
  ReciprocalRootTable table{};
  for (int i = 0; i < kTableEntries; ++i) {
    u128 m = static_cast<u128>(i + kTableFirst) << kTableShift;
    table.entry[i] = static_cast<uint32_t>(ExactRootFloor((static_cast<u128>(1) << 122) / m));
  }
  return table;
}();

// y close to 2^61 / sqrt(m) for m in [2^60, 2^62), relative error below
// 2^-15 and never above 2^31: the chord of the table.  One Newton step
// (root_steps) squares the error.
uint64_t ChordReciprocalRoot(uint64_t m) {
  int index = static_cast<int>(m >> kTableShift) - kTableFirst;
  uint64_t left = kReciprocalRootTable.entry[index];
  uint64_t fall = left - kReciprocalRootTable.entry[index + 1];  // below 2^24
  uint64_t fraction = (m & ((uint64_t{1} << kTableShift) - 1)) >> (kTableShift - 32);
  return left - ((fall * fraction) >> 32);
}

// x moved to floor(sqrt(n)), given x^2 = square; the estimates are within
// a unit or two.
Root SettleFloor(u128 n, uint64_t x, u128 square) {
  while (square > n) {
    square -= 2 * static_cast<u128>(x) - 1;
    --x;
  }
  while (square + 2 * static_cast<u128>(x) + 1 <= n) {
    square += 2 * static_cast<u128>(x) + 1;
    ++x;
  }
  return {x, square != n};
}

// The same walk on the remainder n - x^2, which is exact modulo 2^64: x is
// within a few units of the root, so the remainder is far below 2^63.
Root SettleFloorWords(uint64_t n_lo, uint64_t x) {
  auto rest = static_cast<int64_t>(n_lo - x * x);
  while (rest < 0) {
    rest += static_cast<int64_t>(2 * x - 1);
    --x;
  }
  while (rest > static_cast<int64_t>(2 * x)) {
    rest -= static_cast<int64_t>(2 * x + 1);
    ++x;
  }
  return {x, rest != 0};
}

}  // namespace

uint64_t SquareRootFloor62(uint64_t n) {
  uint64_t x = kRootTable.entry[(n >> kRootTableShift) - kRootTableFirst];
  // Two Newton steps take eight good bits past the 31 of the root; after a
  // step the estimate is never below the root, so only a downward fix-up
  // can remain.
  x = (x + n / x) >> 1;
  x = (x + n / x) >> 1;
  while (x * x > n) --x;
  return x;
}

namespace {

// m = n / 2^46 exactly, since n is a significand shifted by 54.  sqrt(n) =
// sqrt(m) 2^23 is close to m y / 2^38, to about 29 bits: some 2^25 units
// off.  Newton's step x + (n - x^2) / (2 x), with 1 / (2 x) close to
// y / 2^85, leaves a unit at most: the square of the error over 2 x and the
// error of y times the step are both below 2^-3.  The remainder, below
// 2^82, is shifted into 64 bits before the product.
[[gnu::always_inline]] inline Root WideRoot(u128 n) {
  using namespace root_steps;
  const auto m = static_cast<uint64_t>(n >> 46);
  const uint64_t y = ReciprocalRootStepWide(m, ChordReciprocalRoot(m));
  const uint64_t x = CorrectedRootWide(n, RootFromReciprocalWide(m, y), y);
  return SettleFloor(n, x, static_cast<u128>(x) * x);
}

// The same steps on 64-bit words.
[[gnu::always_inline]] inline Root WordsRoot(u128 n) {
  using namespace root_steps;
  const auto n_hi = static_cast<uint64_t>(n >> 64), n_lo = static_cast<uint64_t>(n);
  const uint64_t m = (n_hi << 18) | (n_lo >> 46);
  const uint64_t y = ReciprocalRootStepWords(m, ChordReciprocalRoot(m));
  const uint64_t x = CorrectedRootWords(n_hi, n_lo, RootFromReciprocalWords(m, y), y);
  return SettleFloorWords(n_lo, x);
}

}  // namespace

Root SquareRootFloor108Wide(u128 n) { return WideRoot(n); }
Root SquareRootFloor108Words(u128 n) { return WordsRoot(n); }

Root SquareRootFloor108(u128 n) {
  if constexpr (wide::kWideInstructions) {
    return WideRoot(n);
  } else {
    return WordsRoot(n);
  }
}

}  // namespace softfloat_detail
