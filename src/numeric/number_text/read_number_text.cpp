/*
 * Turns a word of text into binary64 bits by one of two routes: a 0x prefix after an optional sign
 * leads to the hexadecimal reader, anything else to the decimal scanner. The hexadecimal route
 * gathers an integer mantissa and a power of two, which Compose turns into bits or refuses, and
 * the sign is added last. The output is written only when the result is kOk.
 */
#include <cstring>

#include "numeric/decimal.h"
#include "numeric/number_text.h"
#include "numeric/text_chars.h"

namespace {

constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kFractionMask = (1ull << 52) - 1;
constexpr int kExponentBias = 1023;
constexpr int kSmallestExponent = -1074;    // of the least subnormal
constexpr int64_t kExponentLimit = 100000;  // far beyond any double

// Undefined for zero, so Compose deals with a zero mantissa first.
int HighestBit(uint64_t value) { return 63 - __builtin_clzll(value); }

// mantissa * 2^exponent as binary64 bits, when exact.
NumberText Compose(uint64_t mantissa, int64_t exponent, uint64_t& bits) {
  if (mantissa == 0) {
    bits = 0;
    return NumberText::kOk;
  }
  // Moves the leading bit to bit 52. For "0x1.8p-1" the mantissa is 24 and the exponent -5: shift
  // is -48, binary_exponent -1 and the exponent field 1022, giving 0.75.
  const int shift = HighestBit(mantissa) - 52;
  if (shift > 0) {
    if ((mantissa & ((1ull << shift) - 1)) != 0) return NumberText::kInexact;
    mantissa >>= shift;
  } else {
    mantissa <<= -shift;
  }
  exponent += shift;
  const int64_t binary_exponent = exponent + 52;
  if (binary_exponent > kExponentBias) return NumberText::kOutOfRange;
  if (binary_exponent >= 1 - kExponentBias) {
    bits =
        (static_cast<uint64_t>(binary_exponent + kExponentBias) << 52) | (mantissa & kFractionMask);
    return NumberText::kOk;
  }
  // A subnormal: a multiple of 2^-1074.
  const int64_t drop = kSmallestExponent - exponent;
  // The limit keeps the shift count defined and loses nothing: from 53 on the mask covers the
  // whole nonzero mantissa.
  if (drop >= 64 || (mantissa & ((1ull << drop) - 1)) != 0) return NumberText::kInexact;
  bits = mantissa >> drop;
  return NumberText::kOk;
}

bool ReadExponent(const char*& c, const char* end, int64_t& exponent) {
  bool negative = false;
  if (c != end && (*c == '+' || *c == '-')) negative = *c++ == '-';
  if (c == end || *c < '0' || *c > '9') return false;
  int64_t value = 0;
  for (; c != end && *c >= '0' && *c <= '9'; ++c) {
    // Stops growing once it reaches the limit, so value stays at most 999999, while the remaining
    // digits are still consumed.
    if (value < kExponentLimit) value = value * 10 + (*c - '0');
  }
  exponent = negative ? -value : value;
  return true;
}

// After the "0x": digits, an optional point and digits, 'p', the exponent.
NumberText ReadHex(const char* c, const char* end, uint64_t& bits) {
  uint64_t mantissa = 0;
  int64_t exponent = 0;
  bool any_digit = false;
  bool after_point = false;
  bool bits_lost = false;  // more than 56 significant bits
  for (; c != end; ++c) {
    if (*c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    const int digit = HexDigitValue(*c);
    if (digit < 0) break;
    any_digit = true;
    // Digits are taken while mantissa is below 2^56, so it stays under 2^60. After that a zero
    // before the point still scales by 16, a zero after it changes nothing, and a nonzero digit
    // makes the value too wide for 53 bits.
    if ((mantissa >> 56) == 0) {
      mantissa = mantissa * 16 + static_cast<uint64_t>(digit);
      if (after_point) exponent -= 4;
    } else if (digit != 0) {
      bits_lost = true;
    } else if (!after_point) {
      exponent += 4;
    }
  }
  if (!any_digit || c == end || (*c != 'p' && *c != 'P')) return NumberText::kNotANumber;
  ++c;
  int64_t power = 0;
  if (!ReadExponent(c, end, power) || c != end) return NumberText::kNotANumber;
  // Only a well-formed number can be inexact; anything else is no number.
  if (bits_lost) return NumberText::kInexact;
  return Compose(mantissa, exponent + power, bits);
}

NumberText ReadDecimal(const char* begin, const char* end, uint64_t& bits) {
  char text[64];
  const size_t length = static_cast<size_t>(end - begin);
  if (length == 0 || length >= sizeof text) return NumberText::kNotANumber;
  std::memcpy(text, begin, length);
  text[length] = '\0';
  // ScanDecimal skips leading white space; a word has none.
  if (text[0] == ' ' || text[0] == '\t') return NumberText::kNotANumber;
  const DecimalScan scan = ScanDecimal(text);
  if (!scan.found || static_cast<size_t>(scan.length) != length) return NumberText::kNotANumber;
  if (scan.overflow) return NumberText::kOutOfRange;
  bits = scan.bits;
  return NumberText::kOk;
}

}  // namespace

NumberText ReadNumberText(const char* begin, const char* end, uint64_t& bits) {
  const char* c = begin;
  const bool negative = c != end && *c == '-';
  if (c != end && (*c == '-' || *c == '+')) ++c;
  if (end - c >= 2 && c[0] == '0' && (c[1] == 'x' || c[1] == 'X')) {
    const NumberText result = ReadHex(c + 2, end, bits);
    // Compose returns plain 0 for a zero mantissa, so this is what makes "-0x0p+0" negative zero.
    if (result == NumberText::kOk && negative) bits |= kSignBit;
    return result;
  }
  // Passes begin, not c, so that the scan sees the sign.
  return ReadDecimal(begin, end, bits);
}
