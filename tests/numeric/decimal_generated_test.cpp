// ScanDecimal against strtod on generated texts: random digits and
// exponents, halfway points between neighbouring doubles, long digit
// strings, and the shortest round-trip forms of random doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "decimal_reference.h"

namespace {

using Rng = std::mt19937_64;

int Uniform(Rng& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

std::string RandomDigits(Rng& rng, int count) {
  std::string digits(count, '0');
  for (char& c : digits) c = static_cast<char>('0' + Uniform(rng, 0, 9));
  return digits;
}

// Digits with a point somewhere (or none), a sign, and an exponent that
// puts the value near the given power of ten.
std::string RandomNumber(Rng& rng, int digit_count, int magnitude) {
  std::string text;
  const int sign = Uniform(rng, 0, 3);
  if (sign == 1) text += '-';
  if (sign == 2) text += '+';
  text += std::string(Uniform(rng, 0, 1) ? 0 : Uniform(rng, 1, 3), '0');
  std::string digits = RandomDigits(rng, digit_count);
  const int point = Uniform(rng, -1, digit_count);
  int integer_digits = digit_count;
  if (point >= 0) {
    digits = digits.substr(0, point) + "." + digits.substr(point);
    integer_digits = point;
  }
  text += digits;
  const int exponent = magnitude - integer_digits + 1;
  if (exponent != 0 || Uniform(rng, 0, 1)) {
    text += Uniform(rng, 0, 1) ? 'e' : 'E';
    if (exponent >= 0 && Uniform(rng, 0, 1)) text += '+';
    text += std::to_string(exponent);
  }
  static const char* const kTails[] = {"", "", "", "\r\n", " x", "e", "e+", ".5", "E-x"};
  text += kTails[Uniform(rng, 0, 8)];
  return text;
}

double RandomFiniteDouble(Rng& rng) {
  for (;;) {
    const uint64_t bits = rng();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) return value;
  }
}

// The exact decimal expansion of a long double, trailing zeros removed:
// "d.ddd...e+x". The midpoint of two doubles is always a long double.
std::string ExactDecimal(long double value) {
  char buffer[900];
  std::snprintf(buffer, sizeof buffer, "%.800Le", value);
  std::string text = buffer;
  const size_t e = text.find('e');
  size_t last = e - 1;
  while (text[last] == '0') --last;
  if (text[last] == '.') --last;
  return text.substr(0, last + 1) + text.substr(e);
}

// The same number with a far-off digit making it slightly larger or
// smaller.
std::string Nudged(const std::string& exact, bool upward) {
  const size_t e = exact.find('e');
  std::string mantissa = exact.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  if (upward) {
    mantissa += std::string(40, '0') + "1";
  } else {
    size_t last = mantissa.size() - 1;
    while (mantissa[last] == '0' || mantissa[last] == '.') --last;
    --mantissa[last];
    mantissa += std::string(40, '9');
  }
  return mantissa + exact.substr(e);
}

void ExpectAllAgree(Rng& rng, int count, std::string (*generate)(Rng&)) {
  for (int k = 0; k < count; ++k) {
    const std::string text = generate(rng);
    const std::string difference = DifferenceFromStrtod(text);
    ASSERT_EQ(difference, "") << "case " << k;
  }
}

TEST(ScanDecimalGenerated, ShortDigitStringsOverTheWholeRange) {
  Rng rng(1);
  ExpectAllAgree(rng, 150000 * CaseScale(), [](Rng& r) {
    return RandomNumber(r, Uniform(r, 1, Uniform(r, 0, 3) ? 20 : 40), Uniform(r, -345, 330));
  });
}

TEST(ScanDecimalGenerated, SubnormalsAndTheOverflowEdge) {
  Rng rng(2);
  ExpectAllAgree(rng, 50000 * CaseScale(), [](Rng& r) {
    const int magnitude = Uniform(r, 0, 1) ? Uniform(r, -326, -306) : Uniform(r, 306, 309);
    return RandomNumber(r, Uniform(r, 1, 30), magnitude);
  });
}

TEST(ScanDecimalGenerated, LongDigitStrings) {
  Rng rng(3);
  ExpectAllAgree(rng, 20000 * CaseScale(), [](Rng& r) {
    return RandomNumber(r, Uniform(r, 100, 2500), Uniform(r, -330, 310));
  });
}

TEST(ScanDecimalGenerated, RoundTripFormsOfRandomDoubles) {
  Rng rng(4);
  ExpectAllAgree(rng, 100000 * CaseScale(), [](Rng& r) {
    static const char* const kFormats[] = {"%.17g", "%.16g", "%.15g", "%.25e", "%.3e", "%.20f"};
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, kFormats[Uniform(r, 0, 5)], RandomFiniteDouble(r));
    return std::string(buffer);
  });
}

// Exact halfway points decide by ties to even; the nudged forms must round
// away from the tie even though the deciding digit is far out.
TEST(ScanDecimalGenerated, HalfwayPointsAndTheirNeighbours) {
  Rng rng(5);
  const int count = 20000 * CaseScale();
  for (int k = 0; k < count; ++k) {
    double low = std::fabs(RandomFiniteDouble(rng));
    // Extremes of the range come up more often than at random.
    if (k % 8 == 0) low = std::ldexp(static_cast<double>(rng() >> 12), -1074 + Uniform(rng, 0, 2));
    if (k % 8 == 1) low = std::numeric_limits<double>::max() - std::ldexp(Uniform(rng, 0, 9), 971);
    const long double high = low == std::numeric_limits<double>::max()
                                 ? std::ldexp(1.0L, 1024)
                                 : static_cast<long double>(std::nextafter(low, INFINITY));
    const std::string half = ExactDecimal((static_cast<long double>(low) + high) / 2);
    for (const std::string& text : {half, Nudged(half, true), Nudged(half, false), "-" + half}) {
      ASSERT_EQ(DifferenceFromStrtod(text), "") << "case " << k;
    }
  }
}

}  // namespace
