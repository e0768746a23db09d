/*
 * Gives a parser's faults their file and line in the caller's Error, and reads number text so that
 * its failures are reported the same way.
 */
#include "app/input/parse_context.h"

#include <cstdarg>
#include <cstdio>

#include "numeric/number_text.h"

bool ParseContext::Fail(const char* format, ...) const {
  // Formatted on its own first, since the location goes in front; text beyond this buffer is cut.
  char message[sizeof error->text];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  return ::Fail(*error, "%s:%d: %s", name, line_number, message);
}

bool ParseContext::ReadValue(const char* begin, const char* end, F64& value) const {
  uint64_t bits = 0;
  switch (ReadNumberText(begin, end, bits)) {
    case NumberText::kOk:
      // Written only on success: a failed read leaves the caller's value alone.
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
