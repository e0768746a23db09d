// Keys written as in an input script: one character per key, "\\" for a
// backslash and "\xHH" for any byte.  Shared by input scripts and the
// autopilot's key commands.
#pragma once

#include <cstdint>

#include "numeric/text_chars.h"

// Hands every key of [c, end) to sink(uint8_t), in order.  Returns nullptr,
// or the message for a bad escape.
template <typename Sink>
const char* DecodeScriptKeys(const char* c, const char* end, Sink&& sink) {
  while (c != end) {
    if (*c != '\\') {
      sink(static_cast<uint8_t>(*c++));
      continue;
    }
    ++c;
    if (c != end && *c == '\\') {
      sink(static_cast<uint8_t>('\\'));
      ++c;
    } else if (c != end && *c == 'x') {
      const int high = (end - c > 1) ? HexDigitValue(c[1]) : -1;
      const int low = (end - c > 2) ? HexDigitValue(c[2]) : -1;
      if (high < 0 || low < 0) return "bad escape: '\\x' needs two hexadecimal digits";
      sink(static_cast<uint8_t>(high * 16 + low));
      c += 3;
    } else {
      return "bad escape: use '\\\\' for a backslash or '\\xHH' for a byte";
    }
  }
  return nullptr;
}
