#include "app/shared/error.h"

#include <cstdio>
#include <cstring>

bool FailV(Error& error, const char* format, va_list arguments) {
  std::vsnprintf(error.text, sizeof error.text, format, arguments);
  error.number = 0;
  return false;
}

bool Fail(Error& error, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FailV(error, format, arguments);
  va_end(arguments);
  return false;
}

bool FailErrno(Error& error, int number, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FailV(error, format, arguments);
  va_end(arguments);
  const size_t used = std::strlen(error.text);
  std::snprintf(error.text + used, sizeof error.text - used, ": %s", std::strerror(number));
  error.number = number;
  return false;
}

bool FailErrno(Error& error, int number) {
  Fail(error, "%s", std::strerror(number));
  error.number = number;
  return false;
}
