// The integer writer against the C library's "%d".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/decimal_int.h"

namespace {

std::string Written(int32_t value) {
  char text[kDecimalIntMax + 4];
  std::memset(text, '#', sizeof text);
  const int length = FormatDecimalInt(value, text);
  EXPECT_EQ(text[length], '\0') << value;
  EXPECT_EQ(text[kDecimalIntMax], '#') << value << ": wrote past kDecimalIntMax";
  // The inline form writes the same text.
  char inline_text[kDecimalIntMax + 4];
  std::memset(inline_text, '#', sizeof inline_text);
  EXPECT_EQ(FormatDecimalIntInline(value, inline_text), length) << value;
  EXPECT_STREQ(inline_text, text) << value;
  EXPECT_EQ(inline_text[kDecimalIntMax], '#') << value;
  return std::string(text, length);
}

std::string Printed(int32_t value) {
  char text[32];
  return std::string(text, std::snprintf(text, sizeof text, "%d", value));
}

// Zero, the signs, every digit-count boundary on both sides of zero and the
// ends of the range, the most negative value being its own negation.
TEST(FormatDecimalInt, MatchesPrintfAtEveryDigitCountBoundary) {
  std::vector<int32_t> values = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1, INT32_MAX - 1};
  for (int64_t power = 10; power <= INT32_MAX; power *= 10) {
    for (int64_t v : {power - 1, power, power + 1}) {
      values.push_back(static_cast<int32_t>(v));
      values.push_back(static_cast<int32_t>(-v));
    }
  }
  for (int32_t value : values) EXPECT_EQ(Written(value), Printed(value));
}

// Every value written from the table of short numbers, of both signs, and
// the first ones past it.
TEST(FormatDecimalInt, MatchesPrintfOnEveryShortNumber) {
  for (int32_t value = -1100; value <= 1100; ++value) ASSERT_EQ(Written(value), Printed(value));
}

TEST(FormatDecimalInt, MatchesPrintfOnRandomValuesOfEveryLength) {
  std::mt19937 random(13);
  for (int k = 0; k < 200000; ++k) {
    // A random bit length, so short numbers are as common as long ones.
    const uint32_t bits = static_cast<uint32_t>(random());
    const int32_t value = static_cast<int32_t>(bits >> (random() % 32));
    ASSERT_EQ(Written(value), Printed(value));
    const int32_t negated = static_cast<int32_t>(-int64_t{value});  // INT32_MIN stays
    ASSERT_EQ(Written(negated), Printed(negated));
  }
}

}  // namespace
