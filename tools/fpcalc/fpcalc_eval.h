// One line of the floating-point calculator: an operation name and its
// operands in, one result line out (without the newline).
#pragma once

#include <string>
#include <string_view>

// The result line for one input line; lines that fail start with "error: ".
// A blank line gives an empty string (and nothing is printed for it).
std::string EvaluateLine(std::string_view line);

// The text that --help prints.
const char* CalculatorHelp();
