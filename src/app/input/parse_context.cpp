#include "app/input/parse_context.h"

#include <cstdarg>
#include <cstdio>

#include "numeric/number_text.h"

bool ParseContext::Fail(const char* format, ...) const {
  const int used = std::snprintf(error, error_size, "%s:%d: ", name, line_number);
  va_list arguments;
  va_start(arguments, format);
  if (used >= 0 && static_cast<size_t>(used) < error_size)
    std::vsnprintf(error + used, error_size - used, format, arguments);
  va_end(arguments);
  return false;
}

bool ParseContext::ReadValue(const char* begin, const char* end, F64& value) const {
  uint64_t bits = 0;
  switch (ReadNumberText(begin, end, bits)) {
    case NumberText::kOk:
      value = F64::FromBits(bits);
      return true;
    case NumberText::kInexact:
      return Fail("the value is not exactly a double; write it as %%a does");
    case NumberText::kOutOfRange:
      return Fail("number too large for a double");
    default:
      return Fail("bad value: write a hexadecimal float such as 0x1.8p-1 or a decimal number");
  }
}
