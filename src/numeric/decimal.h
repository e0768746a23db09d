// Decimal text to binary64, correctly rounded (nearest, ties to even) for
// every input, in integer arithmetic only.
#pragma once

#include <cstdint>

struct DecimalScan {
  bool found;     // a number began after the leading white space
  bool overflow;  // its magnitude rounds beyond the largest double (bits = +-inf)
  int length;     // characters consumed, leading white space included
  uint64_t bits;  // the binary64 value
};

// Scans like a formatted read of one "%lf" restricted to the plain decimal
// form: leading white space, optional sign, digits with an optional point
// (at least one digit), optional exponent (e or E, optional sign, digits).
// The longest such prefix is the number; "inf", "nan" and hexadecimal forms
// are not numbers here. Without a number, found is false and length 0.
// A value below half the smallest subnormal reads as a zero of its sign.
DecimalScan ScanDecimal(const char* text);
