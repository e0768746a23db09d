// FormatHexDouble against the C library's "%a".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numeric/hexfloat.h"

namespace {

uint64_t BitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Empty when both write the same text; otherwise both texts.
std::string DifferenceFromPrintf(double value) {
  char expected[64];
  std::snprintf(expected, sizeof expected, "%a", value);
  char written[64];
  const int length = FormatHexDouble(BitsOf(value), written);
  if (std::strcmp(expected, written) == 0 && length == static_cast<int>(std::strlen(expected))) {
    return "";
  }
  return std::string("printf ") + expected + ", written " + written + " (" +
         std::to_string(length) + ")";
}

TEST(FormatHexDouble, MatchesPrintfOnEdgeValues) {
  using limits = std::numeric_limits<double>;
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.01,
                           256.0,
                           0.5,
                           limits::min(),
                           limits::denorm_min(),
                           -limits::denorm_min(),
                           std::nextafter(limits::min(), 0.0),
                           FromBits(0x0008000000000000),
                           limits::max(),
                           -limits::max(),
                           limits::epsilon(),
                           limits::infinity(),
                           -limits::infinity()};
  for (double value : values) EXPECT_EQ(DifferenceFromPrintf(value), "") << value;
}

TEST(FormatHexDouble, MatchesPrintfOnRandomDoubles) {
  std::mt19937_64 rng(11);
  for (int k = 0; k < 200000; ++k) {
    uint64_t bits = rng();
    // Every fourth case a subnormal, every fourth a float widened to double.
    if (k % 4 == 1) bits &= 0x800fffffffffffffull;
    if (k % 4 == 2) {
      const uint32_t float_bits = static_cast<uint32_t>(bits);
      float f;
      std::memcpy(&f, &float_bits, sizeof f);
      bits = BitsOf(static_cast<double>(f));
    }
    if (std::isnan(FromBits(bits))) continue;
    ASSERT_EQ(DifferenceFromPrintf(FromBits(bits)), "") << std::hex << bits;
  }
}

TEST(FormatHexDouble, WritesEveryNanAsNan) {
  const uint64_t nans[] = {0x7ff8000000000000, 0xfff8000000000000, 0x7ff0000000000001,
                           0xffffffffffffffff};
  for (uint64_t bits : nans) {
    char written[64];
    EXPECT_EQ(FormatHexDouble(bits, written), 3);
    EXPECT_STREQ(written, "nan");
  }
}

}  // namespace
