// Small character helpers shared by the readers of number words and text
// files, integer-only.
#pragma once

#include <cstddef>

// The value of a hexadecimal digit (either case), or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True when the text [begin, end) is exactly word (a NUL-terminated string).
constexpr bool SameWord(const char* begin, const char* end, const char* word) {
  const char* c = begin;
  for (; c != end && *word != '\0'; ++c, ++word) {
    if (*c != *word) return false;
  }
  return c == end && *word == '\0';
}
