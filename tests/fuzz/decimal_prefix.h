// A plain reading of the decimal number at the start of a text, written
// straight from its grammar, to check the real scanner against: leading
// white space, an optional sign, digits with at most one point (one digit
// at least), then an exponent only when a digit follows the e and its sign.
// The value of the accepted text comes from the C library's strtod.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

struct DecimalPrefix {
  bool found = false;
  size_t number_start = 0;  // after the white space
  size_t end = 0;           // one past the number
  double value = 0;
};

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

inline DecimalPrefix ReadDecimalPrefix(const char* text) {
  DecimalPrefix prefix;
  size_t i = 0;
  while (IsBlank(text[i])) ++i;
  prefix.number_start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  int digits = 0;
  for (; IsDecimalDigit(text[i]); ++i) ++digits;
  if (text[i] == '.') {
    for (++i; IsDecimalDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return DecimalPrefix{};
  if (text[i] == 'e' || text[i] == 'E') {
    size_t j = i + 1;
    if (text[j] == '+' || text[j] == '-') ++j;
    if (IsDecimalDigit(text[j])) {
      while (IsDecimalDigit(text[j])) ++j;
      i = j;
    }
  }
  prefix.found = true;
  prefix.end = i;
  const std::string number(text + prefix.number_start, i - prefix.number_start);
  prefix.value = std::strtod(number.c_str(), nullptr);
  return prefix;
}

inline uint64_t DoubleBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
