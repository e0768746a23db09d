// How much text a scan takes and what it makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "decimal_reference.h"
#include "numeric/decimal.h"

namespace {

struct ScanCase {
  const char* text;
  bool found;
  int length;
  double value;
  bool overflow;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

const ScanCase kScanCases[] = {
    // white space and signs
    {"   0.02 word", true, 7, 0.02, false},
    {" \t\n\v\f\r5", true, 7, 5.0, false},
    {"-0", true, 2, -0.0, false},
    {"-0.000e5", true, 8, -0.0, false},
    {"+7", true, 2, 7.0, false},
    {"+", false, 0, 0.0, false},
    {"-", false, 0, 0.0, false},
    {"+-1", false, 0, 0.0, false},
    {"--1", false, 0, 0.0, false},
    {"- 1", false, 0, 0.0, false},
    {"", false, 0, 0.0, false},
    {"   ", false, 0, 0.0, false},
    {"word 1", false, 0, 0.0, false},
    // the point
    {".", false, 0, 0.0, false},
    {"+.", false, 0, 0.0, false},
    {"-.e1", false, 0, 0.0, false},
    {"5.", true, 2, 5.0, false},
    {".5", true, 2, 0.5, false},
    {"-.5e1", true, 5, -5.0, false},
    {"1.2.3", true, 3, 1.2, false},
    // the exponent is taken only with digits
    {"1e", true, 1, 1.0, false},
    {"1e+", true, 1, 1.0, false},
    {"1E-", true, 1, 1.0, false},
    {"1ex", true, 1, 1.0, false},
    {"1e+-5", true, 1, 1.0, false},
    {"2E3", true, 3, 2000.0, false},
    {"2e+03x", true, 5, 2000.0, false},
    {"e5", false, 0, 0.0, false},
    {"1e000000000000000000000005", true, 26, 1e5, false},
    {"0e99999999999", true, 13, 0.0, false},
    {"1e-99999999999999999999", true, 23, 0.0, false},
    {"-1e-99999999999999999999", true, 24, -0.0, false},
    // only the decimal form begins a number
    {"inf", false, 0, 0.0, false},
    {"-infinity", false, 0, 0.0, false},
    {"nan", false, 0, 0.0, false},
    {"NAN(123)", false, 0, 0.0, false},
    {"0x1p3", true, 1, 0.0, false},
    {"-0X10", true, 2, -0.0, false},
    // line ends and trailing text
    {"512\r\n", true, 3, 512.0, false},
    {"0.3\n", true, 3, 0.3, false},
    {"256.0 ; zoom", true, 5, 256.0, false},
    {"1,5", true, 1, 1.0, false},
    // leading zeros and long forms
    {"0000000000000000000000000000000000123.4500000000000000000000e-2", true, 63, 1.2345, false},
    {"0.000000000000000000000000000000000000000000000000001e51", true, 56, 1.0, false},
    // range
    {"1e400", true, 5, kInf, true},
    {"-1e400", true, 6, -kInf, true},
    {"1e99999999999999999999999", true, 25, kInf, true},
    {"1.7976931348623157e308", true, 22, 1.7976931348623157e308, false},
    {"1.7976931348623158e308", true, 22, 1.7976931348623157e308, false},
    {"1.7976931348623159e308", true, 22, kInf, true},
    {"4.9406564584124654e-324", true, 23, 4.9406564584124654e-324, false},
    {"2.4703282292062328e-324", true, 23, 4.9406564584124654e-324, false},
    {"2.4703282292062327e-324", true, 23, 0.0, false},
    {"1e-400", true, 6, 0.0, false},
};

TEST(ScanDecimal, TakesTheLongestDecimalPrefix) {
  for (const ScanCase& c : kScanCases) {
    SCOPED_TRACE(c.text);
    const DecimalScan scan = ScanDecimal(c.text);
    EXPECT_EQ(scan.found, c.found);
    EXPECT_EQ(scan.length, c.length);
    if (!c.found) continue;
    EXPECT_EQ(scan.bits, BitsOf(c.value));
    EXPECT_EQ(scan.overflow, c.overflow);
  }
}

// The decimal cases of the table read by strtod as well, so the table
// itself is checked against the C library.
TEST(ScanDecimal, TableAgreesWithStrtod) {
  for (const ScanCase& c : kScanCases) {
    const std::string text = c.text;
    if (text.find_first_of("xXiInN") != std::string::npos) continue;
    EXPECT_EQ(DifferenceFromStrtod(text), "");
  }
}

TEST(ScanDecimal, ThousandsOfDigits) {
  // 0.333... with 5000 threes reads as 1/3 rounded.
  const std::string third = "0." + std::string(5000, '3');
  EXPECT_EQ(ScanDecimal(third.c_str()).bits, BitsOf(1.0 / 3.0));
  EXPECT_EQ(ScanDecimal(third.c_str()).length, 5002);
  // A one far behind the halfway point between 1 and the next double
  // decides the rounding upward.
  const std::string above_half =
      "1.00000000000000011102230246251565404236316680908203125" + std::string(3000, '0') + "1";
  EXPECT_EQ(ScanDecimal(above_half.c_str()).bits, BitsOf(1.0000000000000002));
  const std::string exact_half =
      "1.00000000000000011102230246251565404236316680908203125" + std::string(3000, '0');
  EXPECT_EQ(ScanDecimal(exact_half.c_str()).bits, BitsOf(1.0));
  // Many integer digits with a large negative exponent.
  const std::string scaled = "1" + std::string(4000, '0') + "e-4000";
  EXPECT_EQ(ScanDecimal(scaled.c_str()).bits, BitsOf(1.0));
}

}  // namespace
