/*
 * Scans a decimal number at the text's start, then converts its digits to binary64 bits.
 */
#include "numeric/decimal.h"
#include "numeric/decimal/digits_to_double.h"

DecimalScan ScanDecimal(const char* text) {
  const DecimalDigits digits = ScanDecimalDigits(text);
  if (!digits.found) return {false, false, 0, 0};
  const RoundedDouble value = DigitsToDouble(digits);
  // "1e309" gives infinity's bits with overflow set, and still length 5.
  return {true, value.overflow, digits.length, value.bits};
}
