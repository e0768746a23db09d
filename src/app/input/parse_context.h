// Where a line parser of a text file is, and how it reports a fault: one
// line "FILE:LINE: message" in the caller's Error.  Shared by the input
// script and controls file readers, so both speak alike.
#pragma once

#include <cstddef>

#include "app/shared/error.h"
#include "numeric/number.h"

struct ParseContext {
  const char* name = nullptr;  // the file's name as the user gave it
  Error* error = nullptr;
  int line_number = 0;  // of the line being parsed, from 1

  // Writes "NAME:LINE: " and the formatted message; always false, so a
  // parser can `return Fail(...)`.
  [[gnu::format(printf, 2, 3)]] bool Fail(const char* format, ...) const;
  // A control value, the whole of [begin, end): a hexadecimal float that is
  // exactly a double, or a decimal.  False after Fail says what is wrong.
  bool ReadValue(const char* begin, const char* end, F64& value) const;
};
