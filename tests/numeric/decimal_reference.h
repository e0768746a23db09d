// Comparing ScanDecimal with the C library's strtod on one text.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/decimal.h"

inline uint64_t BitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Empty when both agree on the value, the length and overflow; otherwise
// a description of the difference, for the failure message.
inline std::string DifferenceFromStrtod(const std::string& text) {
  char* end = nullptr;
  const double expected = std::strtod(text.c_str(), &end);
  const int expected_length = static_cast<int>(end - text.c_str());
  const DecimalScan scan = ScanDecimal(text.c_str());
  const bool same = scan.found == (expected_length > 0) && scan.length == expected_length &&
                    scan.bits == BitsOf(expected) && scan.overflow == std::isinf(expected);
  if (same) return "";
  char detail[160];
  std::snprintf(detail, sizeof detail, "strtod: %a (length %d); scan: bits %016llx length %d%s",
                expected, expected_length, static_cast<unsigned long long>(scan.bits), scan.length,
                scan.overflow ? " overflow" : "");
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
  // "literal" + std::string&&.
  std::string message = "\"";
  message += text.substr(0, 200);
  message += text.size() > 200 ? "...\" " : "\" ";
  message += detail;
  return message;
}

// Case counts for generated tests are multiplied by this; set
// WINGSIM_LONG_TESTS=1 for a longer run.
inline int CaseScale() {
  const char* long_tests = std::getenv("WINGSIM_LONG_TESTS");
  return long_tests != nullptr && std::strcmp(long_tests, "1") == 0 ? 20 : 1;
}
