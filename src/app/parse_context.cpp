/*
 * Writes "name:line: message" into the error buffer and returns false, so a parser can return the
 * call's result directly.
 */
#include "app/parse_context.h"

#include <cstdarg>
#include <cstdio>

bool ParseContext::Fail(const char* format, ...) const {
  const int used = std::snprintf(error, error_size, "%s:%d: ", name, line_number);
  va_list arguments;
  va_start(arguments, format);
  // A prefix that was cut short leaves no room, and the size subtraction would wrap.
  if (used >= 0 && static_cast<size_t>(used) < error_size)
    std::vsnprintf(error + used, error_size - used, format, arguments);
  va_end(arguments);
  return false;
}
