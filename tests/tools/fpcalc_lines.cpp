// The calculator's line format: results, error lines, and the program
// going on after an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "fpcalc_eval.h"

namespace {

// An input line and the whole result expected for it, without a newline.
struct LineCase {
  const char* line;
  const char* expected;
};

// Besides plain arithmetic, the cases fix the edges: minus zero is not less than zero but is less
// than or equal to it, a NaN is not equal to itself, and a NaN becomes -32768 as a 16-bit integer.
// Operands may have a 0x prefix and capital digits, while results come out in lower case without a
// prefix.
TEST(FpcalcLine, ResultFormats) {
  const LineCase cases[] = {
      {"f64_add 3ff0000000000000 3ff0000000000000", "4000000000000000"},
      {"f64_sub 3ff0000000000000 3ff0000000000000", "0000000000000000"},
      {"f64_div 0x3FF0000000000000 0x4008000000000000", "3fd5555555555555"},
      {"f32_mul 40400000 3f000000", "3fc00000"},
      {"f32_sqrt 40800000", "40000000"},
      {"f64_sqrt bff0000000000000", "fff8000000000000"},
      {"f64_sin 0000000000000000", "0000000000000000"},
      {"f64_cos 0000000000000000", "3ff0000000000000"},
      {"f64_atan 7ff0000000000000", "3ff921fb54442d18"},
      {"f64_lt 8000000000000000 0000000000000000", "0"},
      {"f64_le 8000000000000000 0000000000000000", "1"},
      {"f64_eq 7ff8000000000000 7ff8000000000000", "0"},
      {"f32_to_f64 3f800000", "3ff0000000000000"},
      {"f64_to_f32 3ff0000000000000", "3f800000"},
      {"i32_to_f64 ffffffff", "bff0000000000000"},
      {"f64_to_i16 c0dfffe000000000", "-32767"},  // -32767.5 truncates toward zero
      {"f64_to_i16 7ff8000000000000", "-32768"},
      {"f64_to_i16 40e0000000000000", "32767"},  // 32768 saturates
      {"f64_from_decimal 0.1", "3fb999999999999a"},
      {"f64_from_decimal -1e400", "fff0000000000000"},
      {"  f64_add\t3ff0000000000000   0000000000000000  ", "3ff0000000000000"},
      {"", ""},
  };
  for (const LineCase& c : cases) EXPECT_EQ(EvaluateLine(c.line), c.expected) << c.line;
}

// An operand of the wrong width is refused, not cut or padded. The word inf is refused as well,
// although a number too large, such as -1e400, does give an infinity.
TEST(FpcalcLine, ErrorLines) {
  const LineCase cases[] = {
      {"f64_frobnicate 0000000000000000", "error: unknown operation 'f64_frobnicate'"},
      {"f64_add 3ff0000000000000", "error: f64_add takes 2 operands, got 1"},
      {"f64_sqrt 3ff0000000000000 3ff0000000000000", "error: f64_sqrt takes 1 operand, got 2"},
      {"f64_add 3ff 3ff0000000000000",
       "error: f64_add: malformed operand '3ff' (expected 16 hexadecimal digits)"},
      {"f32_add 3f800000 3ff0000000000000",
       "error: f32_add: malformed operand '3ff0000000000000' (expected 8 hexadecimal digits)"},
      {"i32_to_f64 0000000g",
       "error: i32_to_f64: malformed operand '0000000g' (expected 8 hexadecimal digits)"},
      {"f64_from_decimal 1.5x",
       "error: f64_from_decimal: malformed operand '1.5x' (expected a decimal number)"},
      {"f64_from_decimal inf",
       "error: f64_from_decimal: malformed operand 'inf' (expected a decimal number)"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(EvaluateLine(c.line), c.expected) << c.line;
}

// Runs the real program through the shell and returns what it writes to standard output. popen
// gives a pipe in one direction only, so the input comes from a temporary file. If the setup
// fails, a message takes the place of the output, and the caller's checks fail on it.
std::string RunCalculator(const std::string& arguments, const std::string& input) {
  // A file of its own per call: ctest runs the cases of this program at once.
  std::string input_path = testing::TempDir() + "fpcalc_input_XXXXXX";
  // mkstemp creates the file and writes the chosen name over the X characters, so it needs the
  // string's own writable buffer.
  const int fd = mkstemp(input_path.data());
  if (fd < 0) return "mkstemp failed";
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(input_path) << input;
  std::string command = std::string(WINGSIM_FPCALC) + " " + arguments + " < " + input_path;
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // Waits for the program to end, so its input file is removed only afterwards.
  pclose(pipe);
  std::remove(input_path.c_str());
  return output;
}

// Four lines go in and three come out, because the blank one prints nothing: 2 * 2 gives 4, the
// unknown name gives an error, and 1 + 1 still gives 2.
TEST(FpcalcProgram, GoesOnAfterAnErrorLine) {
  EXPECT_EQ(
      RunCalculator(
          "", "f64_mul 4000000000000000 4000000000000000\nnope\n\nf32_add 3f800000 3f800000\n"),
      "4010000000000000\nerror: unknown operation 'nope'\n40000000\n");
}

// The input is empty, so the names can only come from the help text.
TEST(FpcalcProgram, HelpNamesTheOperations) {
  std::string help = RunCalculator("--help", "");
  for (const char* name : {"f32_add", "f64_atan", "f64_to_i16", "f64_from_decimal"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

}  // namespace
