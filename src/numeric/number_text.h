// Reading a finite number from a word of a text file: C's hexadecimal
// floating notation as "%a" writes it ("0x1.8p-1", "-0x0p+0"), which must
// be exactly a double, or a plain decimal, correctly rounded.  Integer code
// only, so both programs read the same bits.
#pragma once

#include <cstdint>

enum class NumberText {
  kOk,
  kNotANumber,  // not one of the two forms, or characters after it
  kInexact,     // a hexadecimal value that no double holds exactly
  kOutOfRange,  // beyond the largest double
};

// Reads the whole of [begin, end) into bits.
NumberText ReadNumberText(const char* begin, const char* end, uint64_t& bits);
