// The quotient step of a division by a prepared divisor (a multiply by the
// reciprocal and one correction) against the hardware divide of the
// ordinary division, on the significands where an estimate one short or a
// remainder of zero is likeliest: divisors at both ends of [2^52, 2^53),
// dividends equal to, just above and just below the divisor and its
// multiples by short significands (exact quotients).
#include <gtest/gtest.h>

#include <cinttypes>
#include <vector>

#include "numeric/softfloat/softfloat_unpacked.h"
#include "softfloat_operands.h"

namespace {

using namespace softfloat_detail;

constexpr uint64_t kLow = uint64_t{1} << 52;
constexpr uint64_t kHigh = (uint64_t{1} << 53) - 1;

std::vector<uint64_t> Divisors(OperandGenerator& gen) {
  std::vector<uint64_t> d = {kLow,
                             kLow + 1,
                             kLow + 2,
                             kHigh,
                             kHigh - 1,
                             kHigh - 2,
                             kLow | (kLow >> 1),
                             (kLow | (kLow >> 1)) + 1,
                             0x1FFFFFFFF00000ull};
  for (int i = 0; i < 3000; ++i) d.push_back(kLow | (gen.Next() & (kLow - 1)));
  return d;
}

// Dividend significands in [2^52, 2^53) for the divisor b.
std::vector<uint64_t> Dividends(OperandGenerator& gen, uint64_t b) {
  std::vector<uint64_t> a = {b, b + 1, b - 1, kLow, kHigh, kLow + 1, kHigh - 1};
  for (uint64_t c : {3u, 5u, 7u, 9u, 11u, 13u, 15u, 17u}) {  // b * c / 2^k, exact when b is short
    uint64_t m = b * c;
    while (m > kHigh) m >>= 1;
    a.push_back(m);
  }
  for (int i = 0; i < 8; ++i) a.push_back(kLow | (gen.Next() & (kLow - 1)));
  std::vector<uint64_t> in_range;
  for (uint64_t x : a)
    if (x >= kLow && x <= kHigh) in_range.push_back(x);
  return in_range;
}

TEST(QuotientStep, MatchesTheDivisionsQuotientAndRemainder) {
  OperandGenerator gen(20261223);
  int failures = 0;
  for (uint64_t b : Divisors(gen)) {
    // A divisor with a short significand makes exact quotients likely.
    for (uint64_t divisor : {b, b & ~((uint64_t{1} << 40) - 1)}) {
      const Reciprocal64 d = f64u_reciprocal({divisor, 0x3FF, 0});
      for (uint64_t a : Dividends(gen, divisor)) {
        int exp = 0;
        uint64_t sig = 0;
        ASSERT_TRUE(QuotientByReciprocal(a, 0x3FF, d, &exp, &sig));
        uint64_t shifted = a << (a < divisor);
        QuotientRemainder qr = Divide128By64(shifted >> 2, shifted << 62, divisor);
        uint64_t expected = qr.quotient | (qr.remainder != 0);
        if (sig != expected && ++failures <= 10) {
          ADD_FAILURE() << std::hex << "a " << a << " b " << divisor << ": " << sig << ", divide "
                        << expected;
        }
      }
    }
  }
}

}  // namespace
