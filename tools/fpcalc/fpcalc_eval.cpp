/*
 * Turns one line of text into one line of result. The first word picks a row of kOperations, and
 * that row decides how many operands are needed, how they are parsed, what is run and how the
 * result is printed. Values travel between these steps as raw bit patterns in 64-bit integers.
 * Errors are returned as ordinary result text, and nothing is kept from one line to the next.
 */
#include "fpcalc_eval.h"

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <vector>

#include "numeric/decimal.h"
#include "numeric/softfloat/softfloat.h"
#include "numeric/trig.h"

namespace {

// Says how an operand is read or a result is written. In the table, kI32 and kDecimal occur only
// as operands, kBool and kInt only as results.
enum class Kind { kF32, kF64, kI32, kBool, kInt, kDecimal };

// One row of the operation table. The run function takes two arguments even for an operation with
// one operand, which ignores the second. It is null for f64_from_decimal, where parsing the
// operand already yields the result.
struct OperationSpec {
  const char* name;
  Kind result;
  Kind operand;  // every operand of an operation has the same kind
  // At most 2, the size of the operand array in EvaluateLine.
  int operands;
  // Operands are passed as bit patterns (an int32 as its two's complement);
  // the result too, booleans and integers as their values.
  int64_t (*run)(uint64_t a, uint64_t b);
};

// Lets the trigonometric functions, which work on F64 objects, fit the table's bit-pattern
// interface.
uint64_t Trig(F64 (*fn)(F64), uint64_t a) { return fn(F64::FromBits(a)).ToBits(); }

// clang-format off
const OperationSpec kOperations[] = {
  {"f32_add", Kind::kF32, Kind::kF32, 2, [](uint64_t a, uint64_t b) -> int64_t { return f32_add(a, b); }},
  {"f32_sub", Kind::kF32, Kind::kF32, 2, [](uint64_t a, uint64_t b) -> int64_t { return f32_sub(a, b); }},
  {"f32_mul", Kind::kF32, Kind::kF32, 2, [](uint64_t a, uint64_t b) -> int64_t { return f32_mul(a, b); }},
  {"f32_div", Kind::kF32, Kind::kF32, 2, [](uint64_t a, uint64_t b) -> int64_t { return f32_div(a, b); }},
  {"f32_sqrt", Kind::kF32, Kind::kF32, 1, [](uint64_t a, uint64_t) -> int64_t { return f32_sqrt(a); }},
  {"f64_add", Kind::kF64, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_add(a, b); }},
  {"f64_sub", Kind::kF64, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_sub(a, b); }},
  {"f64_mul", Kind::kF64, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_mul(a, b); }},
  {"f64_div", Kind::kF64, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_div(a, b); }},
  {"f64_sqrt", Kind::kF64, Kind::kF64, 1, [](uint64_t a, uint64_t) -> int64_t { return f64_sqrt(a); }},
  {"f64_sin", Kind::kF64, Kind::kF64, 1, [](uint64_t a, uint64_t) -> int64_t { return Trig(Sin, a); }},
  {"f64_cos", Kind::kF64, Kind::kF64, 1, [](uint64_t a, uint64_t) -> int64_t { return Trig(Cos, a); }},
  {"f64_atan", Kind::kF64, Kind::kF64, 1, [](uint64_t a, uint64_t) -> int64_t { return Trig(Atan, a); }},
  {"f64_lt", Kind::kBool, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_lt(a, b); }},
  {"f64_le", Kind::kBool, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_le(a, b); }},
  {"f64_eq", Kind::kBool, Kind::kF64, 2, [](uint64_t a, uint64_t b) -> int64_t { return f64_eq(a, b); }},
  {"f32_to_f64", Kind::kF64, Kind::kF32, 1, [](uint64_t a, uint64_t) -> int64_t { return f32_to_f64(a); }},
  {"f64_to_f32", Kind::kF32, Kind::kF64, 1, [](uint64_t a, uint64_t) -> int64_t { return f64_to_f32(a); }},
  {"i32_to_f64", Kind::kF64, Kind::kI32, 1,
   [](uint64_t a, uint64_t) -> int64_t { return i32_to_f64(static_cast<int32_t>(a)); }},
  {"f64_to_i16", Kind::kInt, Kind::kF64, 1, [](uint64_t a, uint64_t) -> int64_t { return f64_to_i16(a); }},
  {"f64_from_decimal", Kind::kF64, Kind::kDecimal, 1, nullptr},
};
// clang-format on

int HexDigits(Kind kind) { return kind == Kind::kF64 ? 16 : 8; }

// The words are views into the line, not copies, so they are valid only as long as the caller's
// text. A carriage return counts as a blank, so lines ending in CR LF split like those ending in
// LF alone.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of the line leave i equal to start, and no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Exactly `digits` hexadecimal digits, with or without a leading 0x.
std::optional<uint64_t> ParseHex(std::string_view word, int digits) {
  // The prefix goes before the digits are counted, so 0x and 16 digits pass as a binary64 operand.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
    word.remove_prefix(2);
  // Leading zeros must be written out: 3ff is refused where 16 digits are due. The fixed count, 16
  // at most, also means the value always fits in 64 bits.
  if (static_cast<int>(word.size()) != digits) return std::nullopt;
  uint64_t value = 0;
  for (char c : word) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Each digit adds four bits at the low end: 3 then f gives 3, then 0x3f.
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return value;
}

// The whole word must be one decimal number.
std::optional<uint64_t> ParseDecimal(std::string_view word) {
  // ScanDecimal takes a C string, and a view into the line has no terminator of its own.
  std::string text(word);
  DecimalScan scan = ScanDecimal(text.c_str());
  // A number followed by anything else is refused: in 1.5x the scan covers 3 of the 4 characters.
  if (!scan.found || scan.length != static_cast<int>(text.size())) return std::nullopt;
  return scan.bits;
}

// Floating-point results are padded with zeros to their full width, so a result can be used again
// as an operand.
std::string FormatResult(Kind kind, int64_t value) {
  char text[32];
  switch (kind) {
    case Kind::kF64:
      std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<uint64_t>(value));
      break;
    case Kind::kF32:
      std::snprintf(text, sizeof text, "%08" PRIx32, static_cast<uint32_t>(value));
      break;
    // Booleans and integers print as signed decimal numbers, such as 1 or -32768. The longest
    // 64-bit value takes 20 characters, well within the buffer.
    default:
      std::snprintf(text, sizeof text, "%" PRId64, value);
      break;
  }
  return text;
}

std::string Error(const std::string& message) { return "error: " + message; }

// The name must match exactly, capitals included. The result points into the constant table, or is
// null for an unknown name.
const OperationSpec* FindOperation(std::string_view name) {
  for (const OperationSpec& op : kOperations) {
    if (name == op.name) return &op;
  }
  return nullptr;
}

// Quotes the word as it was typed, with its 0x prefix if it had one, and takes the expected form
// from the operation's operand kind.
std::string OperandError(const OperationSpec& op, std::string_view word) {
  std::string expected = op.operand == Kind::kDecimal
                             ? "a decimal number"
                             : std::to_string(HexDigits(op.operand)) + " hexadecimal digits";
  return Error(std::string(op.name) + ": malformed operand '" + std::string(word) + "' (expected " +
               expected + ")");
}

}  // namespace

std::string EvaluateLine(std::string_view line) {
  std::vector<std::string_view> words = SplitWords(line);
  if (words.empty()) return "";
  const OperationSpec* op = FindOperation(words[0]);
  if (op == nullptr) return Error("unknown operation '" + std::string(words[0]) + "'");
  // The first word is the operation's name, not an operand.
  int given = static_cast<int>(words.size()) - 1;
  // This check has to come before the parsing loop, which stores one value per given word in an
  // array of two.
  if (given != op->operands) {
    return Error(std::string(op->name) + " takes " + std::to_string(op->operands) + " operand" +
                 (op->operands == 1 ? "" : "s") + ", got " + std::to_string(given));
  }

  // The zeros give operations with a single operand a defined second argument.
  uint64_t operands[2] = {0, 0};
  for (int i = 0; i < given; ++i) {
    std::string_view word = words[i + 1];
    std::optional<uint64_t> value =
        op->operand == Kind::kDecimal ? ParseDecimal(word) : ParseHex(word, HexDigits(op->operand));
    // Stops at the first malformed operand, so a line reports one error at most.
    if (!value) return OperandError(*op, word);
    operands[i] = *value;
  }
  // ParseDecimal has already produced the binary64 bits. This branch must come before the call
  // below, since the row's run function is null.
  if (op->operand == Kind::kDecimal)
    return FormatResult(op->result, static_cast<int64_t>(operands[0]));
  return FormatResult(op->result, op->run(operands[0], operands[1]));
}

// The operations are listed here by hand, not taken from kOperations, so a new row in the table
// needs its own line in this text.
const char* CalculatorHelp() {
  return "usage: wingsim-fpcalc [--help] < operations\n"
         "\n"
         "Reads one operation per line from standard input and prints one result per\n"
         "line, computed with the program's own software floating point.\n"
         "\n"
         "Operands and results are hexadecimal bit patterns: 8 digits for binary32,\n"
         "16 for binary64 (an optional 0x prefix is accepted).\n"
         "\n"
         "  f32_add f32_sub f32_mul f32_div A B   binary32 -> binary32\n"
         "  f32_sqrt A                            binary32 -> binary32\n"
         "  f64_add f64_sub f64_mul f64_div A B   binary64 -> binary64\n"
         "  f64_sqrt f64_sin f64_cos f64_atan A   binary64 -> binary64\n"
         "  f64_lt f64_le f64_eq A B              binary64 -> 0 or 1\n"
         "  f32_to_f64 A                          binary32 -> binary64\n"
         "  f64_to_f32 A                          binary64 -> binary32\n"
         "  i32_to_f64 A                          int32 (8 hex digits) -> binary64\n"
         "  f64_to_i16 A                          binary64 -> decimal integer, truncated\n"
         "                                        toward zero and saturated to 16 bits\n"
         "  f64_from_decimal TEXT                 decimal text -> binary64, correctly\n"
         "                                        rounded (overflow gives infinity)\n"
         "\n"
         "Example:  echo 'f64_add 3ff0000000000000 3ff0000000000000'  prints 4000000000000000\n"
         "\n"
         "A line with an unknown operation or a malformed operand prints a line starting\n"
         "with \"error: \" and the program goes on.  Blank lines print nothing.\n";
}
