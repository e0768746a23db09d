// SinCos must return exactly the bits of Sin and Cos: it shares their
// argument reduction and kernel, so any step done differently shows here.
#include <gtest/gtest.h>

#include <cmath>

#include "trig_reference.h"

namespace {

using trig_test::Of;

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

// The arguments where the code paths meet: the tiny thresholds, pi/4, the
// reduction's switch to the exact method, table points, multiples of pi/2.
std::vector<double> BoundaryArguments() {
  std::vector<double> xs = {
      0.0,    HUGE_VAL, std::nan(""),          0x1p-1074, 0x1p-1022, 0x1p-27, 0x1p-26, 0x1p-40,
      0x1p20, 0x1p1023, 0x1.fffffffffffffp1023};
  xs.push_back(std::bit_cast<double>(0x7ff0000000000001ull));  // signalling NaN
  xs.push_back(std::bit_cast<double>(0x7ff8dead00000000ull));  // NaN with payload
  xs.push_back(std::bit_cast<double>(0x3fe921fb54442d18ull));  // pi/4 rounded
  for (int i = 1; i <= 52; ++i) xs.push_back(i / 64.0);
  for (int k = 1; k <= 200; ++k) xs.push_back(k * 1.5707963267948966);
  xs.push_back(6381956970095103.0 * 0x1p797);  // very close to a multiple of pi/2
  std::vector<double> with_neighbours;
  for (double x : xs) {
    for (double y : {std::nextafter(x, 0.0), x, std::nextafter(x, HUGE_VAL)}) {
      with_neighbours.push_back(y);
      with_neighbours.push_back(-y);
    }
  }
  return with_neighbours;
}

std::vector<double> Sample() {
  trig_test::Random random(47);
  int scale = trig_test::LongTests() ? 50 : 1;
  std::vector<double> xs = BoundaryArguments();
  auto append = [&xs](const std::vector<double>& more) {
    xs.insert(xs.end(), more.begin(), more.end());
  };
  for (double x : trig_test::RandomAngles(random, 20000 * scale)) {
    xs.push_back(x);
    xs.push_back(-x);
  }
  append(trig_test::RandomBinades(random, 20000 * scale, -30, 21));
  append(trig_test::RandomBinades(random, 5000 * scale, -1022, 1023));
  for (double x : trig_test::RandomBinades(random, 1000 * scale, -1074 + 1022, -1)) {
    xs.push_back(x * 0x1p-1022);  // subnormals
  }
  return xs;
}

TEST(TrigSinCos, SameBitsAsSinAndCos) {
  int mismatches = 0;
  for (double x : Sample()) {
    F64 s, c;
    SinCos(Of(x), s, c);
    uint64_t sin_bits = Sin(Of(x)).ToBits(), cos_bits = Cos(Of(x)).ToBits();
    if (s.ToBits() != sin_bits || c.ToBits() != cos_bits) {
      if (++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << "x = " << x << " (0x" << std::hex << Bits(x)
                      << "): SinCos gives 0x" << s.ToBits() << ", 0x" << c.ToBits()
                      << "; Sin, Cos give 0x" << sin_bits << ", 0x" << cos_bits;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
