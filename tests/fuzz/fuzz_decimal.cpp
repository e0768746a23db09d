// Decimal scanning on any text: the same length, value and overflow as the
// C library's strtod gives for the text that the grammar accepts.
#include <cmath>
#include <string>

#include "decimal_prefix.h"
#include "fuzz_check.h"
#include "numeric/decimal.h"

namespace {

// Random bytes rarely spell long numbers; in this form each byte picks a
// character that a number is made of, so long digit strings, exponents and
// near-halfway values come up often.
std::string NumberShaped(const uint8_t* data, size_t size) {
  static const char kAlphabet[] = "0123456789012345678901234567890123456789.eE+- 5000000001";
  std::string text;
  for (size_t k = 0; k < size; ++k) text += kAlphabet[data[k] % (sizeof kAlphabet - 1)];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool shaped = (data[0] & 1) != 0;
  // The scanner stops at a NUL like any C string reader.
  const std::string text = shaped ? NumberShaped(data + 1, size - 1)
                                  : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  const DecimalPrefix expected = ReadDecimalPrefix(text.c_str());
  const DecimalScan scan = ScanDecimal(text.c_str());
  const char* shown = text.size() > 300 ? "(long text)" : text.c_str();
  FUZZ_CHECK(scan.found == expected.found, "text \"%s\"", shown);
  if (!expected.found) {
    FUZZ_CHECK(scan.length == 0, "text \"%s\": length %d", shown, scan.length);
    return 0;
  }
  FUZZ_CHECK(scan.length == static_cast<int>(expected.end), "text \"%s\": length %d, not %zu",
             shown, scan.length, expected.end);
  FUZZ_CHECK(scan.bits == DoubleBits(expected.value), "text \"%s\": bits %016llx, strtod %a", shown,
             static_cast<unsigned long long>(scan.bits), expected.value);
  FUZZ_CHECK(scan.overflow == std::isinf(expected.value), "text \"%s\": overflow %d", shown,
             scan.overflow);
  return 0;
}
