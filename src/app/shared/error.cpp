/*
 * Fills an Error and returns false, so a failing function can return the call's result directly. A
 * first message goes through FailV, which cuts it to the buffer and clears the errno value and the
 * second message's position, so a reused Error carries nothing over.
 */
#include "app/shared/error.h"

#include <cstdio>
#include <cstring>

bool FailV(Error& error, const char* format, va_list arguments) {
  std::vsnprintf(error.text, sizeof error.text, format, arguments);
  error.number = 0;
  error.further = 0;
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
  // Set after the formatting, because FailV resets number to 0.
  error.number = number;
  return false;
}

bool FailErrno(Error& error, int number) {
  Fail(error, "%s", std::strerror(number));
  error.number = number;
  return false;
}

bool FailAlso(Error& error, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  if (!HasMessage(error)) {
    FailV(error, format, arguments);
  } else {
    // After the first message's end; a first that fills the text leaves no
    // room, and the second is dropped.
    const size_t start = std::strlen(error.text) + 1;
    // A first message of 1021 characters gives start 1022, and one character still fits; with 1022
    // characters the second message is dropped.
    if (start < sizeof error.text - 1) {
      std::vsnprintf(error.text + start, sizeof error.text - start, format, arguments);
      error.further = static_cast<int>(start);
    }
  }
  va_end(arguments);
  return false;
}

const char* FurtherMessage(const Error& error) {
  return error.further > 0 ? error.text + error.further : nullptr;
}
