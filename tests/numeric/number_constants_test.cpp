/*
 * Checks named constants and the conversion to 16 bits against independently obtained values. Each
 * constant is widened to double and compared with what the C library reads from its decimal text
 * at run time, so a wrong bit in a constant shows up as a difference. The conversion is checked by
 * a table of values around both ends of the int16_t range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "numeric/constants.h"
#include "numeric/number.h"
#include "support/test_support.h"

namespace {

// Every constant is the nearest binary64 (binary32) to the decimal it
// stands for.
TEST(Constants, AreTheNearestValuesToTheirDecimals) {
  const struct {
    F64 value;
    const char* decimal;
  } doubles[] = {
      {kDefaultA, "0.005"},
      {kDefaultB, "0.01"},
      {kDefaultC, "0.001"},
      {kDefaultD, "0.01"},
      {kDefaultE, "0.2"},
      {kDefaultF, "0.1"},
      {kDefaultG, "256.0"},
      {kHalfPi, "1.5707963"},
      {kPi, "3.1415926"},
      {kThreeHalvesPi, "4.7123889"},
      {kTwoPi, "6.2831852"},
      {kCentreColumn, "320.0"},
      {kCentreRow, "110.0"},
      {kRowFactor, "-0.72916666"},
      {kControlStep, "0.1"},
      {kZero, "0.0"},
      {kOne, "1.0"},
      {kMinusOne, "-1.0"},
      {kTwo, "2.0"},
      {kSix, "6.0"},
      {kTen, "10.0"},
      {kThrottleHigh, "0.9"},
      {kGroundLevel, "-1.8"},
      {kCrashSpeed, "-0.03"},
      {kThrottleBarLength, "310.0"},
      {kStickMarkerScale, "10.0"},
      {kPoleHeightScale, "30.0"},
      {kHorizonFar, "2000.0"},
      {kGroundPlane, "-2.0"},
  };
  // The comparison is exact, without a tolerance: a constant one unit in the last place off fails.
  for (const auto& c : doubles) EXPECT_EQ(D(c.value), std::strtod(c.decimal, nullptr)) << c.decimal;
  const struct {
    F32 value;
    const char* decimal;
  } floats[] = {
      {kTargetXSubstitute, "0.000001"},
      {kStartSpeedY, "0.01"},
      {kGroundLevelF32, "-1.8"},
      {kStartX, "3.5"},
      {kStartY, "-4.0"},
      {kGroundPlaneF32, "-2.0"},
      {kOneF32, "1.0"},
      {kZeroF32, "0.0"},
  };
  // strtof rounds the decimal to binary32 in one step; going through strtod and narrowing could
  // round twice. Widening both sides to double afterwards loses nothing.
  for (const auto& c : floats) {
    EXPECT_EQ(D(c.value), static_cast<double>(std::strtof(c.decimal, nullptr))) << c.decimal;
  }
}

TEST(TruncToI16, TruncatesTowardZeroAndSaturates) {
  // Cases on both sides of each limit: 32766.99 is cut to 32766, 32767.0 just fits, and -32768.9
  // truncates to -32768 while -32769.0 reaches the same result by saturating. NaN has no nearest
  // integer and is pinned to -32768.
  const struct {
    double value;
    int expected;
  } cases[] = {
      {-0.5, 0},
      {-76.7, -76},
      {76.7, 76},
      {32766.99, 32766},
      {32767.0, 32767},
      {768320.0, 32767},
      {1e300, 32767},
      {-32768.0, -32768},
      {-32768.9, -32768},
      {-32769.0, -32768},
      {-1e300, -32768},
      {0.0, 0},
      {-0.0, 0},
      {__builtin_inf(), 32767},
      {-__builtin_inf(), -32768},
      {__builtin_nan(""), -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToI16(Of(c.value)), c.expected) << c.value;
}

}  // namespace
