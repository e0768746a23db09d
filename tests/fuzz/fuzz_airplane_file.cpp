// The airplane file reader on any bytes: it never crashes, and the seven
// parameters equal a plain reading of the same bytes (pieces of at most 254
// characters up to a line feed, the decimal number at the start of each
// piece, its value from strtod), after a UTF-8 byte-order mark at the very
// start is dropped.  A number too large for a double is
// reported with its line, and the parameters before it are read.  The bytes
// reach the reader through its text port, as a file's would.
#include <cmath>
#include <cstring>
#include <string>

#include "decimal_prefix.h"
#include "fuzz_check.h"
#include "sim/control/state.h"
#include "sim/setup/airplane_text.h"
#include "sim/setup/read_params.h"

namespace {

constexpr int kParameters = 7;
constexpr size_t kPieceMax = 254;

struct Expected {
  uint64_t bits[kParameters];
  int overflow_line = 0;  // 1-based; 0 when none
  std::string overflow_text;
};

Expected ReadPlainly(const uint8_t* data, size_t size) {
  Expected expected;
  const F64 defaults[kParameters] = {fA, fB, fC, fD, fE, fF, fG};
  for (int k = 0; k < kParameters; ++k) expected.bits[k] = defaults[k].ToBits();
  // The file reads as if a byte-order mark at its start were not there.
  const bool marked = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
  size_t position = marked ? 3 : 0;
  for (int k = 0; k < kParameters && position < size; ++k) {
    size_t end = position;
    while (end < size && end - position < kPieceMax) {
      if (data[end++] == '\n') break;
    }
    // The piece as a C string: a NUL byte ends it.
    const std::string piece(reinterpret_cast<const char*>(data + position), end - position);
    position = end;
    const DecimalPrefix number = ReadDecimalPrefix(piece.c_str());
    if (!number.found) continue;
    if (std::isinf(number.value)) {
      expected.overflow_line = k + 1;
      expected.overflow_text = piece;
      return expected;
    }
    expected.bits[k] = DoubleBits(number.value);
  }
  return expected;
}

// The input as the airplane file, read the way fgets reads a file.
const uint8_t* text = nullptr;
size_t text_size = 0, text_position = 0;

bool OpenText(const char*) {
  text_position = 0;
  return true;
}

int ReadTextLine(char* buffer, int size) {
  if (text_position >= text_size) return 0;
  int length = 0;
  while (length < size - 1 && text_position < text_size) {
    const char c = static_cast<char>(text[text_position++]);
    buffer[length++] = c;
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return length;
}

void CloseText() {}

const AirplaneText kFuzzInput = {OpenText, ReadTextLine, CloseText};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetState();
  const Expected expected = ReadPlainly(data, size);
  text = data;
  text_size = size;
  SetAirplaneText(&kFuzzInput);
  const ParamsResult result = ReadParams("fuzz.air");
  SetAirplaneText(nullptr);
  if (expected.overflow_line != 0) {
    FUZZ_CHECK(
        result.outcome == ParamsOutcome::kNumberTooLarge && result.line == expected.overflow_line,
        "line %d overflows, but the reader reported outcome %d on line %d", expected.overflow_line,
        static_cast<int>(result.outcome), result.line);
    FUZZ_CHECK(std::strcmp(result.file, "fuzz.air") == 0, "the error names %s", result.file);
  } else {
    FUZZ_CHECK(result.outcome == ParamsOutcome::kRead, "outcome %d without an overflow",
               static_cast<int>(result.outcome));
  }
  const F64 actual[kParameters] = {fA, fB, fC, fD, fE, fF, fG};
  const int checked = expected.overflow_line != 0 ? expected.overflow_line - 1 : kParameters;
  for (int k = 0; k < checked; ++k) {
    FUZZ_CHECK(actual[k].ToBits() == expected.bits[k], "parameter %d: %016llx, expected %016llx",
               k + 1, static_cast<unsigned long long>(actual[k].ToBits()),
               static_cast<unsigned long long>(expected.bits[k]));
  }
  return 0;
}
