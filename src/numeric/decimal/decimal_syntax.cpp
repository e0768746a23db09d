#include "numeric/decimal/decimal_syntax.h"

namespace {

// An exponent this large already puts any value far beyond the range of a
// double in either direction; larger ones are clamped so that the position
// arithmetic below cannot overflow.
constexpr int64_t kExponentClamp = 1'000'000'000'000'000;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits and at most one point; positions count digits only.
struct Significand {
  const char* end;
  int64_t digit_count;
  int64_t integer_digits;  // digits before the point
  const char* first_nonzero;
  int64_t first_nonzero_index;
  int64_t last_nonzero_index;
};

Significand ReadSignificand(const char* p) {
  Significand s{p, 0, -1, nullptr, 0, 0};
  for (;; ++p) {
    if (IsDigit(*p)) {
      if (*p != '0') {
        if (s.first_nonzero == nullptr) {
          s.first_nonzero = p;
          s.first_nonzero_index = s.digit_count;
        }
        s.last_nonzero_index = s.digit_count;
      }
      ++s.digit_count;
    } else if (*p == '.' && s.integer_digits < 0) {
      s.integer_digits = s.digit_count;
    } else {
      break;
    }
  }
  if (s.integer_digits < 0) s.integer_digits = s.digit_count;
  s.end = p;
  return s;
}

// The exponent part counts only when at least one digit follows the e and
// its optional sign; otherwise the number ends before the e.
const char* ReadExponent(const char* p, int64_t* exponent) {
  *exponent = 0;
  if (*p != 'e' && *p != 'E') return p;
  const char* q = p + 1;
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-') ++q;
  if (!IsDigit(*q)) return p;
  int64_t value = 0;
  for (; IsDigit(*q); ++q) {
    if (value < kExponentClamp) value = value * 10 + (*q - '0');
  }
  *exponent = negative ? -value : value;
  return q;
}

}  // namespace

DecimalDigits ScanDecimalDigits(const char* text) {
  DecimalDigits d{false, false, 0, nullptr, 0, false, 0, 0};
  const char* p = text;
  while (IsSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;

  const Significand s = ReadSignificand(p);
  if (s.digit_count == 0) return d;
  int64_t written_exponent = 0;
  const char* end = ReadExponent(s.end, &written_exponent);

  d.found = true;
  d.negative = negative;
  d.length = static_cast<int>(end - text);
  if (s.first_nonzero == nullptr) return d;

  const int64_t significant = s.last_nonzero_index - s.first_nonzero_index + 1;
  d.first = s.first_nonzero;
  d.kept_digits = significant > kMaxKeptDigits ? kMaxKeptDigits : static_cast<int>(significant);
  d.truncated = significant > kMaxKeptDigits;
  // The digit at index j stands for 10^(integer_digits - 1 - j).
  d.magnitude = s.integer_digits - 1 - s.first_nonzero_index + written_exponent;
  d.exponent = d.magnitude - (d.kept_digits - 1);
  return d;
}
