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

// Copies the representation rather than converting the value, so the sign of zero, subnormals and
// NaN payloads all reach the formatter as they are. memcpy is the defined way to do this; reading
// through a cast pointer would break the aliasing rules.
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
  // The longest finite text, such as -0x1.fffffffffffffp+1023, has 24 characters, so 64 bytes
  // leave ample room for the terminator.
  char expected[64];
  std::snprintf(expected, sizeof expected, "%a", value);
  char written[64];
  const int length = FormatHexDouble(BitsOf(value), written);
  // The returned length must equal strlen of the text, terminator not counted: 1.0 is "0x1p+0"
  // with length 6. strcmp also relies on FormatHexDouble having ended its text with a zero byte.
  if (std::strcmp(expected, written) == 0 && length == static_cast<int>(std::strlen(expected))) {
    return "";
  }
  return std::string("printf ") + expected + ", written " + written + " (" +
         std::to_string(length) + ")";
}

TEST(FormatHexDouble, MatchesPrintfOnEdgeValues) {
  using limits = std::numeric_limits<double>;
  // Beside both zeros and both infinities, the list holds the two ends of the subnormal range:
  // denorm_min has only the lowest fraction bit set, and nextafter(min, 0.0) has all 52 set. The
  // bit pattern 0x0008000000000000 is the subnormal with only the top fraction bit.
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
  // The fixed seed makes every run test the same values, so a reported case number or bit pattern
  // can be reproduced.
  std::mt19937_64 rng(11);
  for (int k = 0; k < 200000; ++k) {
    uint64_t bits = rng();
    // Every fourth case a subnormal, every fourth a float widened to double.
    if (k % 4 == 1) bits &= 0x800fffffffffffffull;
    if (k % 4 == 2) {
      // The low 32 bits are taken as a float. Widening leaves the low 29 fraction bits of the
      // double zero, which exercises the dropping of trailing zero digits; plain random bits
      // rarely end that way.
      const uint32_t float_bits = static_cast<uint32_t>(bits);
      float f;
      std::memcpy(&f, &float_bits, sizeof f);
      bits = BitsOf(static_cast<double>(f));
    }
    // NaNs are skipped because printf may write a sign or more for them, while FormatHexDouble has
    // one spelling, checked in the next test. Both the raw bits and the widened floats can produce
    // one.
    if (std::isnan(FromBits(bits))) continue;
    ASSERT_EQ(DifferenceFromPrintf(FromBits(bits)), "") << std::hex << bits;
  }
}

TEST(FormatHexDouble, WritesEveryNanAsNan) {
  // Quiet NaNs of both signs, a signalling one with the smallest payload, and all bits set:
  // neither sign nor payload may show in the text.
  const uint64_t nans[] = {0x7ff8000000000000, 0xfff8000000000000, 0x7ff0000000000001,
                           0xffffffffffffffff};
  for (uint64_t bits : nans) {
    char written[64];
    EXPECT_EQ(FormatHexDouble(bits, written), 3);
    EXPECT_STREQ(written, "nan");
  }
}

// FormatHexFloat against FormatHexDouble of the widened value (itself
// checked against printf above), over every class of float.
std::string FloatDifference(uint32_t float_bits) {
  // Widening a float to double is exact, so both formatters describe the same number and must
  // write the same text. A subnormal float becomes a normal double: 0x00000001 is 2^-149 and is
  // expected as "0x1p-149", not with a leading zero digit.
  float f;
  std::memcpy(&f, &float_bits, sizeof f);
  char expected[64];
  const int expected_length = FormatHexDouble(BitsOf(static_cast<double>(f)), expected);
  char written[64];
  const int length = FormatHexFloat(float_bits, written);
  if (std::strcmp(expected, written) == 0 && length == expected_length) return "";
  return std::string("double ") + expected + ", float " + written + " (" + std::to_string(length) +
         ")";
}

TEST(FormatHexFloat, WritesTheWidenedDoublesText) {
  // 0x3f800001 is 1 + 2^-23, expected as "0x1.000002p+0": 23 fraction bits do not fill six
  // hexadecimal digits, so the last digit is always even.
  const uint32_t edges[] = {0x00000000, 0x80000000, 0x3f800000, 0xbf800000, 0x3f800001, 0x3fffffff,
                            0x00800000, 0x80800000, 0x00000001, 0x80000001, 0x007fffff, 0x00400000,
                            0x00000100, 0x7f7fffff, 0xff7fffff, 0x7f800000, 0xff800000, 0x7fc00000,
                            0xffc00001, 0x7f800001, 0x34000000, 0x3c23d70a};
  for (uint32_t bits : edges) EXPECT_EQ(FloatDifference(bits), "") << std::hex << bits;
  std::mt19937 rng(17);
  for (int k = 0; k < 200000; ++k) {
    uint32_t bits = static_cast<uint32_t>(rng());
    // Every fourth case a subnormal, every fourth one with few fraction bits.
    if (k % 4 == 1) bits &= 0x807fffffu;
    // Keeps the sign, the exponent, the top three fraction bits and the low four, and clears the
    // sixteen between. The zeros in the middle must stay in the text when the low bits are set and
    // vanish when they are not.
    if (k % 4 == 2) bits &= 0xfff00000u | (bits & 0xf);
    ASSERT_EQ(FloatDifference(bits), "") << std::hex << bits;
  }
}

}  // namespace
