// Finding a plain decimal number at the start of a text and describing its
// significant digits, before any conversion.
#pragma once

#include <cstdint>

// The significant digits of a scanned number: the value is
// (the integer formed by the first kept_digits significant digits) times
// 10^exponent, plus a little more when truncated is set.
struct DecimalDigits {
  bool found;         // a number was present
  bool negative;      // it had a minus sign
  int length;         // characters consumed, leading white space included
  const char* first;  // first significant (non-zero) digit; null for zero
  int kept_digits;    // significant digits taken into the integer (at most kMaxKeptDigits)
  bool truncated;     // non-zero digits followed the kept ones
  int64_t exponent;   // power of ten of the last kept digit
  int64_t magnitude;  // power of ten of the first significant digit
};

// Significant digits beyond this many only tell that the value lies above
// the truncated one: every halfway point between neighbouring doubles has
// fewer significant decimal digits than this.
constexpr int kMaxKeptDigits = 800;

DecimalDigits ScanDecimalDigits(const char* text);
