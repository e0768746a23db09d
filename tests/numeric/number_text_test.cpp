// Number words as the text files write them: exact hexadecimal or decimal.
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/hexfloat.h"

namespace {

// Turns every outcome into one string so that the table needs a single expected column. An
// accepted number is written back in hexadecimal, which shows its exact bits and keeps -0 apart
// from 0.
std::string Read(const std::string& text) {
  uint64_t bits = 0;
  // The text goes in as a begin and end pointer, and the whole range has to be a number: "0.5x" is
  // refused, not read as 0.5. An empty string gives an empty range.
  switch (ReadNumberText(text.data(), text.data() + text.size(), bits)) {
    case NumberText::kOk: {
      char hex[32];
      FormatHexDouble(bits, hex);
      return hex;
    }
    case NumberText::kNotANumber:
      return "not a number";
    case NumberText::kInexact:
      return "inexact";
    case NumberText::kOutOfRange:
      return "out of range";
  }
  return "?";
}

TEST(NumberText, HexadecimalMustBeExactDecimalIsRounded) {
  // Equal numbers come back in one normalised form: 0x3p0 is 1.5 * 2 and returns as 0x1.8p+1. In
  // the inexact case with 14 fraction digits the last 8 stands for 2^-53, one bit more than a
  // double holds after the leading 1; 0x1p-1075 is half the least subnormal. Decimal 0.1 is not
  // exact either, but is rounded and accepted.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"0x1.8p-1", "0x1.8p-1"},
      {"-0x1p+0", "-0x1p+0"},
      {"-0x0p+0", "-0x0p+0"},
      {"0X1.999999999999AP-4", "0x1.999999999999ap-4"},
      {"0x3p0", "0x1.8p+1"},
      {"0x0.0000000000001p-1022", "0x0.0000000000001p-1022"},  // the least subnormal
      {"0x1.fffffffffffffp+1023", "0x1.fffffffffffffp+1023"},
      {"0x1.00000000000000000p0", "0x1p+0"},  // trailing zeros beyond 56 bits
      {"0x1.00000000000008p0", "inexact"},    // 54 significant bits
      {"0x1p-1075", "inexact"},
      {"0x1p+1024", "out of range"},
      {"0.1", "0x1.999999999999ap-4"},
      {"-0.25", "-0x1p-2"},
      {"1e400", "out of range"},
      {"0x1.8", "not a number"},
      {"0xp1", "not a number"},
      {"0x1p", "not a number"},
      {"0.5x", "not a number"},
      {"inf", "not a number"},
      {"", "not a number"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text), c.expected) << c.text;
}

}  // namespace
